#pragma once

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "flow/kits/runner/RunnerSection.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Component;
}

namespace game {

/// The track of a runner minigame: sections laid one after another along world forward,
/// the farthest ahead last, each left one taken away a while later. Its manager owns it and
/// lends it the component its recycle routines run on.
///
/// A rebuild (Clear) stops the recycles still waiting, so a replay's fresh track is never
/// thinned or lengthened by a section left in the run before.
class RunnerSectionChain {
public:
    static constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

    /// The component whose routines wait out the recycles.
    void Bind(engine::Component* owner) { _owner = owner; }
    /// Distance between section origins along world forward.
    void SetOffset(float offset) { _offset = offset; }
    float Offset() const { return _offset; }

    /// The live sections in track order.
    const std::vector<engine::Ref<RunnerSection>>& Sections() const { return _sections; }
    bool Contains(const RunnerSection* section) const;
    /// Where the next section goes: the last live one + forward x offset, or forward x offset.
    glm::vec3 NextPosition() const;

    /// Places the prefab (a RunnerSection template, by key) at NextPosition, unrotated, and
    /// appends it. Null (logged) when the prefab is unknown or its root is no section.
    RunnerSection* Spawn(const std::string& prefab);
    /// Spawns a template drawn uniformly from the list; null for an empty list.
    RunnerSection* SpawnRandom(const std::vector<std::string>& prefabs);
    /// Stops the pending recycles, destroys every live section and empties the track.
    void Clear();
    /// After `delay` seconds: drops the section from the track, calls `then` with it (a new
    /// section at the front) and destroys it. A section no longer on the track by then is left
    /// alone.
    void Recycle(RunnerSection* section, float delay, std::function<void(RunnerSection*)> then);
    /// Recycles still waiting.
    int PendingRecycles() const;

    /// What a manager's list of section templates lacks, one text each: none at all, an
    /// unknown prefab, a root without a RunnerSection, a section without a trigger volume.
    static std::vector<std::string> TemplateProblems(const std::vector<std::string>& prefabs);

private:
    engine::Routine RecycleRoutine(engine::Ref<RunnerSection> section, float delay, std::function<void(RunnerSection*)> then);
    void DropFinishedRecycles();

    engine::Component* _owner = nullptr;
    float _offset = 30.0f;
    std::vector<engine::Ref<RunnerSection>> _sections;
    std::vector<engine::Routine> _recycles;
};

}  // namespace game
