#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"

namespace engine {

class GameObject;

/// Builds what one camera draws in a frame. Every live renderer of the loaded scenes takes
/// part, except the copies of a throw preview's "Simulation" world (a scene of that name, or
/// objects moved into a hand-stepped physics world), which are never drawn. The first light
/// lights the frame. With the collider overlay on, objects that collide but draw nothing (no
/// renderer on them or below them) show as wire boxes (triggers yellow, solid ones green).
class FrameBuilder {
public:
    static constexpr const char* kSimulationScene = "Simulation";

    struct Options {
        bool debugColliders = false;
    };

    static void Build(const RenderView& view, DrawList& list, const Options& options);
    static void Build(const RenderView& view, DrawList& list) { Build(view, list, Options{}); }

    /// Whether an object is part of a preview world rather than the one the player sees.
    static bool InPreviewWorld(const GameObject& object);

private:
    static void AddColliderBoxes(DrawList& list);
};

}  // namespace engine
