/*
 * Grows the track at its far end and thins it as sections are left behind. Spawn puts each section
 * one offset beyond the last live one, and Recycle starts a routine on the owner that later
 * unlists the section, lets the callback extend the track and destroys the section. The section
 * list and the list of running routines belong together: Clear has to empty both. Bind must come
 * before Recycle, since without an owner nothing can wait.
 */
#include "flow/kits/runner/RunnerSectionChain.h"

#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/routines/Wait.h"
#include "world/character/Movement.h"
#include "engine/util/Random.h"

#include <algorithm>

namespace game {

bool RunnerSectionChain::Contains(const RunnerSection* section) const {
    // Null is refused first because a destroyed section's reference also reads as null and would
    // match.
    if (!section) return false;
    return std::any_of(_sections.begin(), _sections.end(), [section](const auto& ref) { return ref.Get() == section; });
}

glm::vec3 RunnerSectionChain::NextPosition() const {
    // Searches from the far end past references to destroyed sections. With an offset of 30, a
    // last live section at z 60 gives z 90, and an empty track gives z 30.
    for (auto it = _sections.rbegin(); it != _sections.rend(); ++it) {
        if (RunnerSection* last = it->Get()) return last->transform()->position() + kForward * _offset;
    }
    return kForward * _offset;
}

RunnerSection* RunnerSectionChain::Spawn(const std::string& prefab) {
    const glm::vec3 at = NextPosition();
    // Placed before it wakes, so its colliders and floor start where they stand.
    std::vector<engine::GameObject*> made = engine::Engine::Current().content().InstantiateDocument(
        {{"prefab", prefab}, {"position", {at.x, at.y, at.z}}}, nullptr, "runner section '" + prefab + "'");
    engine::GameObject* root = made.empty() ? nullptr : made.front();
    RunnerSection* section = root ? root->GetComponent<RunnerSection>() : nullptr;
    if (!section) {
        engine::Log::Error("The runner section template '{}' {}", prefab, root ? "has no RunnerSection on its root" : "could not be made");
        // An object without the component on its root is removed again, so a bad template leaves
        // nothing standing in the world.
        if (root) engine::Object::Destroy(root);
        return nullptr;
    }
    _sections.emplace_back(section);
    return section;
}

RunnerSection* RunnerSectionChain::SpawnRandom(const std::vector<std::string>& prefabs) {
    // An empty list has no valid index to draw, so it is caught before the draw.
    if (prefabs.empty()) {
        engine::Log::Error("A runner track has no section templates");
        return nullptr;
    }
    return Spawn(prefabs[engine::Random::Range(0, static_cast<int>(prefabs.size()))]);
}

std::vector<std::string> RunnerSectionChain::TemplateProblems(const std::vector<std::string>& prefabs) {
    std::vector<std::string> problems;
    if (prefabs.empty()) problems.push_back("no section templates (_sectionPrefabs is empty)");
    engine::ContentStore& content = engine::Engine::Current().content();
    for (const std::string& prefab : prefabs) {
        const std::string name = "the section template '" + prefab + "'";
        if (!content.HasPrefab(prefab)) {
            problems.push_back(name + " is no prefab");
            // An unknown prefab cannot be inspected, so its one problem is noted and the loop goes
            // on to the next.
            continue;
        }
        content.InspectPrefab(prefab, [&](const std::vector<engine::GameObject*>& roots) {
            engine::GameObject* root = roots.empty() ? nullptr : roots.front();
            if (!root || !root->GetComponent<RunnerSection>()) {
                problems.push_back(name + " has no RunnerSection on its root");
                // Leaves only the inspection of this prefab; the remaining templates are still
                // checked.
                return;
            }
            // The section learns of the player through its own trigger volume.
            bool trigger = false;
            // One trigger among the root's colliders is enough; those on children are not counted.
            for (engine::Collider* collider : root->GetComponents<engine::Collider>()) trigger = trigger || collider->isTrigger();
            if (!trigger) problems.push_back(name + " has no trigger volume on its root");
        });
    }
    return problems;
}

void RunnerSectionChain::Clear() {
    // The routines are stopped before the sections go, so none of them wakes later and runs its
    // callback on the next track.
    for (engine::Routine& recycle : _recycles) {
        if (_owner && recycle.IsRunning()) _owner->StopRoutine(recycle);
    }
    _recycles.clear();
    for (const auto& ref : _sections) {
        if (RunnerSection* section = ref.Get()) engine::Object::Destroy(section->gameObject());
    }
    _sections.clear();
}

void RunnerSectionChain::Recycle(RunnerSection* section, float delay, std::function<void(RunnerSection*)> then) {
    if (!_owner) {
        engine::Log::Error("A runner track recycles with no owner to wait on");
        return;
    }
    // Finished routines are dropped whenever a new one is added, which keeps the list from growing
    // through a long run.
    DropFinishedRecycles();
    _recycles.push_back(_owner->StartRoutine(RecycleRoutine(section, delay, std::move(then))));
}

// Finished routines can stay listed until the next Recycle, so the list's size would count too
// many.
int RunnerSectionChain::PendingRecycles() const {
    return static_cast<int>(std::count_if(_recycles.begin(), _recycles.end(), [](const engine::Routine& r) { return r.IsRunning(); }));
}

void RunnerSectionChain::DropFinishedRecycles() {
    std::erase_if(_recycles, [](const engine::Routine& r) { return !r.IsRunning(); });
}

// The parameters are taken by value because the routine outlives the call that started it, and the
// reference lets it notice a section destroyed during the wait.
engine::Routine RunnerSectionChain::RecycleRoutine(engine::Ref<RunnerSection> section, float delay, std::function<void(RunnerSection*)> then) {
    co_await engine::Wait::Seconds(delay);
    // Compares handles, not pointers, so a section destroyed during the wait still finds its own
    // entry and not some other empty one. When two recycles were started for one section, the
    // second finds no entry and ends.
    auto listed = std::find_if(_sections.begin(), _sections.end(), [&](const auto& ref) { return ref.Handle() == section.Handle(); });
    if (listed == _sections.end()) co_return;
    _sections.erase(listed);
    RunnerSection* left = section.Get();
    // The entry is already gone, so the callback sees the track without this section and may
    // append to it freely. The section is destroyed only afterwards, so the callback can still
    // read it; it receives null if the section was destroyed earlier.
    if (then) then(left);
    if (left) engine::Object::Destroy(left->gameObject());
}

}  // namespace game
