#pragma once

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/render/PrimitiveType.h"

#include <glm/glm.hpp>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Light;
class Mesh;
class OffscreenRenderer;
class Renderer;
class Texture;
class Transform;

/// What can hand over the picture it last drew (the window).
class FrameSource {
public:
    virtual ~FrameSource() = default;
    /// Draws the current frame and reads it into the texture (screen-sized); false with a reason.
    virtual bool CaptureFrame(Texture& into, std::string& error) = 0;
};

/// The render data of one engine: the live renderers and lights, the shared meshes of the
/// built-in shapes, the pictures of UI sprites found as PNG files under the content root
/// ("sprites/<id>.png"), and screenshots.
class RenderModule : public EngineModule {
public:
    RenderModule();
    ~RenderModule() override;

    /// The current engine's module, or null.
    static RenderModule* Current();

    /// The shared mesh of a built-in shape (null for None).
    Mesh* Primitive(PrimitiveType type);
    /// The picture of a sprite id, or null when no file holds one (sprites then draw as
    /// tinted rectangles). Read once per id.
    Texture* Sprite(const std::string& id);

    /// A transform's world matrix, as the renderers read it (the transform keeps it until it
    /// or a parent moves).
    static glm::mat4 WorldMatrix(const Transform& transform);

    /// Enabled renderers on active objects, in no particular order.
    const std::vector<Renderer*>& Renderers() const { return _renderers; }
    /// The first enabled light, or null.
    Light* MainLight() const;

    /// The window, while there is one; screenshots then show what it draws.
    void SetFrameSource(FrameSource* source) { _frameSource = source; }
    FrameSource* frameSource() const { return _frameSource; }
    /// Writes the current frame as a PNG: the window's when there is one, else drawn offscreen
    /// at the screen's size (or the size given, the screen's picture scaled to it). False with
    /// the reason when it cannot.
    bool Screenshot(const std::filesystem::path& file, std::string& error, int width = 0, int height = 0);

    /// Whether objects with colliders and no renderer show as wireframe boxes.
    bool debugColliders() const { return _debugColliders; }
    void SetDebugColliders(bool on) { _debugColliders = on; }

private:
    friend class Renderer;
    friend class Light;
    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);

    std::vector<Renderer*> _renderers;
    std::vector<Light*> _lights;
    std::array<std::unique_ptr<Mesh>, 7> _primitives;
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> _sprites;
    FrameSource* _frameSource = nullptr;
    std::unique_ptr<OffscreenRenderer> _offscreen;
    bool _debugColliders = false;
};

}  // namespace engine
