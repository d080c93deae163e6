#include "app/PlayerCommands.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/UiInput.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/ui/UiDriver.h"
#include "engine/util/Invariant.h"
#include "flow/hud/InteractionButton.h"
#include "flow/hud/PlayerControlsView.h"
#include "world/character/Player.h"
#include "world/input/MovementJoystick.h"

#include <glm/geometric.hpp>

#include <fmt/format.h>

#include <iostream>
#include <memory>

namespace app {

namespace {

// The stick keeps a finger of its own, so a tap of another button can land while it is held.
constexpr int kStickFinger = 1;

using Result = HeadlessScript::Result;

Result HoldStick(const std::vector<std::string>& args) {
    const char* usage = "stick needs X Y SECONDS (numbers, SECONDS >= 0)";
    if (args.size() != 3) return {nullptr, usage};
    std::optional<float> x = engine::Invariant::ParseFloat(args[0]);
    std::optional<float> y = engine::Invariant::ParseFloat(args[1]);
    double seconds = engine::Invariant::ParseDouble(args[2]).value_or(-1.0);
    if (!x || !y || seconds < 0) return {nullptr, usage};
    game::PlayerControlsView* view = game::PlayerControlsView::Instance.Get();
    game::MovementJoystick* stick = view ? view->Joystick() : nullptr;
    if (!stick) return {nullptr, "stick: there are no player controls with a movement stick"};
    engine::UiDriver driver;
    if (auto press = driver.CanPress(stick->gameObject()->Path()); !press) return {nullptr, "stick: " + press.reason};
    engine::UiInput* input = engine::UiInput::Instance();
    glm::vec2 target = stick->PointerFor({*x, *y});
    input->PointerDown(stick->Centre(), kStickFinger);
    input->PointerMove(target, kStickFinger);
    double until = engine::Time::time + seconds;
    return {[input, target, until] {
                if (engine::Time::time < until - 1e-9) return false;
                input->PointerUp(target, kStickFinger);
                return true;
            },
            ""};
}

// Near enough to a walk's target to let the stick go.
constexpr float kArrival = 0.35f;

/// The object at a path from the active scene's roots ("Pickups/Sock 1"), or null.
engine::GameObject* FindInScene(const std::string& path) {
    engine::Scene* scene = engine::SceneManager::Instance().GetActiveScene();
    if (!scene) return nullptr;
    const size_t slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (engine::GameObject* go : scene->GetRootGameObjects()) {
        if (go->name() != root) continue;
        if (slash == std::string::npos) return go;
        if (engine::Transform* child = go->transform()->Find(path.substr(slash + 1))) return child->gameObject();
    }
    return nullptr;
}

/// Where the stick should point now: toward the next corner of the walkable path to the target
/// (straight at it when no path is found), as a stick value.
glm::vec2 StickToward(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 next = to;
    engine::NavMeshPath path;
    if (engine::NavMesh::CalculatePath(from, to, -1, path) && path.corners.size() > 1) {
        for (const glm::vec3& corner : path.corners) {
            if (glm::distance(glm::vec2(corner.x, corner.z), glm::vec2(from.x, from.z)) > 0.05f) {
                next = corner;
                break;
            }
        }
    }
    glm::vec2 flat(next.x - from.x, next.z - from.z);
    return glm::length(flat) > 1e-4f ? glm::normalize(flat) : glm::vec2(0.0f);
}

/// walk-to OBJECT SECONDS: holds the stick along the walkable path to where the object (a path
/// from the scene's roots) stands now, until the player gets there or the time is up (logged).
/// The place is kept, so walking onto a pickup that moves on when taken still ends there.
Result WalkTo(const std::vector<std::string>& args) {
    const char* usage = "walk-to needs OBJECT SECONDS (SECONDS > 0)";
    if (args.size() != 2) return {nullptr, usage};
    double seconds = engine::Invariant::ParseDouble(args[1]).value_or(-1.0);
    if (seconds <= 0) return {nullptr, usage};
    engine::GameObject* target = FindInScene(args[0]);
    if (!target) return {nullptr, "walk-to: no object '" + args[0] + "' in the scene"};
    game::PlayerControlsView* view = game::PlayerControlsView::Instance.Get();
    game::MovementJoystick* stick = view ? view->Joystick() : nullptr;
    game::Player* player = engine::FindObjectOfType<game::Player>();
    if (!stick || !player) return {nullptr, "walk-to: there is no player with a movement stick"};
    engine::UiInput* input = engine::UiInput::Instance();
    input->PointerDown(stick->Centre(), kStickFinger);
    const glm::vec3 goal = target->transform()->position();
    engine::Ref<game::Player> walker(player);
    engine::Ref<game::MovementJoystick> held(stick);
    const double until = engine::Time::time + seconds;
    const std::string name = args[0];
    return {[=] {
                game::Player* who = walker.Get();
                game::MovementJoystick* s = held.Get();
                bool arrived = false;
                if (who) {
                    glm::vec3 a = who->transform()->position();
                    const glm::vec3& b = goal;
                    arrived = glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)) <= kArrival;
                    if (!arrived && s) input->PointerMove(s->PointerFor(StickToward(a, b)), kStickFinger);
                }
                const bool timeUp = engine::Time::time >= until - 1e-9;
                if (!arrived && !timeUp && who && s) return false;
                if (!arrived) engine::Log::Error("walk-to: did not reach '{}'", name);
                input->PointerUp(s ? s->Centre() : glm::vec2(0.0f), kStickFinger);
                return true;
            },
            ""};
}

Result TapAction(const std::vector<std::string>&) {
    game::PlayerControlsView* view = game::PlayerControlsView::Instance.Get();
    game::InteractionButton* button = view ? view->PrimaryButton() : nullptr;
    if (!button) return {nullptr, "action: there are no player controls with an action button"};
    engine::UiDriver driver;
    if (auto press = driver.Press(button->gameObject()->Path()); !press) return {nullptr, "action: " + press.reason};
    return {};
}

Result DumpObjects(const std::vector<std::string>& args) {
    if (args.size() != 1) return {nullptr, "dump-objects needs a TAG"};
    auto objects = engine::FindGameObjectsWithTag(args[0]);
    if (objects.empty()) engine::Log::Info("No object is tagged '{}'", args[0]);
    for (engine::GameObject* go : objects) {
        glm::vec3 p = go->transform()->position();
        std::cout << fmt::format("{} ({:.2f}, {:.2f}, {:.2f})", go->name(), p.x, p.y, p.z) << std::endl;
    }
    return {};
}

}  // namespace

void RegisterPlayerCommands(HeadlessScript& script) {
    script.Register("stick", HoldStick);
    script.Register("action", TapAction);
    script.Register("walk-to", WalkTo);
    script.Register("dump-objects", DumpObjects);
}

}  // namespace app
