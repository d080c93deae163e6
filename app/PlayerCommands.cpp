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
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiDriver.h"
#include "engine/util/Invariant.h"
#include "flow/hud/InteractionButton.h"
#include "flow/hud/PlayerControlsView.h"
#include "flow/minigame/PLACEMENT.h"
#include "flow/minigame/TimingMeterController.h"
#include "world/character/Player.h"
#include "world/input/MovementJoystick.h"
#include "world/interaction/InteractionHandle.h"

#include <glm/geometric.hpp>

#include <fmt/format.h>

#include <iostream>
#include <memory>
#include <optional>
#include <vector>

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

float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

/// The nearest active object of the active scene whose name starts with the prefix, the
/// player's own objects aside, or null.
engine::GameObject* NearestNamed(const std::string& prefix, const engine::GameObject* player) {
    engine::Scene* scene = engine::SceneManager::Instance().GetActiveScene();
    if (!scene || !player) return nullptr;
    const glm::vec3 from = player->transform()->position();
    engine::GameObject* nearest = nullptr;
    float best = 0.0f;
    std::vector<engine::GameObject*> stack = scene->GetRootGameObjects();
    while (!stack.empty()) {
        engine::GameObject* go = stack.back();
        stack.pop_back();
        if (go == player || !go->activeInHierarchy() || go->IsDestroyPending()) continue;
        const float distance = FlatDistance(go->transform()->position(), from);
        if (go->name().starts_with(prefix) && (!nearest || distance < best)) nearest = go, best = distance;
        for (engine::Transform* child : go->transform()->Children()) stack.push_back(child->gameObject());
    }
    return nearest;
}

/// Where the stick should point now: toward the next corner of the walkable path to the target
/// (straight at it when no path is found), as a stick value.
glm::vec2 StickToward(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 next = to;
    engine::NavMeshPath path;
    if (engine::NavMesh::CalculatePath(from, to, -1, path) && path.corners.size() > 1) {
        for (const glm::vec3& corner : path.corners) {
            if (FlatDistance(corner, from) > 0.05f) {
                next = corner;
                break;
            }
        }
    }
    glm::vec2 flat(next.x - from.x, next.z - from.z);
    return glm::length(flat) > 1e-4f ? glm::normalize(flat) : glm::vec2(0.0f);
}

game::MovementJoystick* Stick() {
    game::PlayerControlsView* view = game::PlayerControlsView::Instance.Get();
    return view ? view->Joystick() : nullptr;
}

game::InteractionButton* ActionButton() {
    game::PlayerControlsView* view = game::PlayerControlsView::Instance.Get();
    return view ? view->PrimaryButton() : nullptr;
}

/// Whether the action button offers something else than it did before (the test zone's shout
/// is always offered) and a finger could press it now.
bool OffersOtherThan(const game::InteractionHandle& before) {
    game::InteractionButton* button = ActionButton();
    game::IInteraction* offered = button ? button->CurrentInteraction() : nullptr;
    return offered && !before.Is(offered) && engine::UiDriver().CanPress(button->gameObject());
}

/// The stick held by the script's own finger while a walk steers the player.
class Steering {
public:
    Steering(game::Player* player, game::MovementJoystick* stick) : _player(player), _stick(stick) {
        engine::UiInput::Instance()->PointerDown(stick->Centre(), kStickFinger);
    }
    /// The player, or null once it or the stick is gone.
    game::Player* Walker() const { return _stick ? _player.Get() : nullptr; }
    /// Points the stick along the walkable path to the place.
    void Toward(const glm::vec3& place) const {
        game::Player* who = _player.Get();
        game::MovementJoystick* stick = _stick.Get();
        if (who && stick) {
            engine::UiInput::Instance()->PointerMove(stick->PointerFor(StickToward(who->transform()->position(), place)), kStickFinger);
        }
    }
    void Release() const {
        game::MovementJoystick* stick = _stick.Get();
        engine::UiInput::Instance()->PointerUp(stick ? stick->Centre() : glm::vec2(0.0f), kStickFinger);
    }

private:
    engine::Ref<game::Player> _player;
    engine::Ref<game::MovementJoystick> _stick;
};

/// walk-to OBJECT SECONDS [until-offer]: holds the stick along the walkable path to where the
/// object (a path from the scene's roots) stands now, until the player gets there or the time
/// is up (logged); with until-offer, also until the action button offers something new.
/// The place is kept, so walking onto a pickup that moves on when taken still ends there.
Result WalkTo(const std::vector<std::string>& args) {
    const char* usage = "walk-to needs OBJECT SECONDS, and may end with until-offer (SECONDS > 0)";
    const bool untilOffer = args.size() == 3 && args[2] == "until-offer";
    if (args.size() != 2 && !untilOffer) return {nullptr, usage};
    double seconds = engine::Invariant::ParseDouble(args[1]).value_or(-1.0);
    if (seconds <= 0) return {nullptr, usage};
    engine::GameObject* target = FindInScene(args[0]);
    if (!target) return {nullptr, "walk-to: no object '" + args[0] + "' in the scene"};
    game::MovementJoystick* stick = Stick();
    game::Player* player = engine::FindObjectOfType<game::Player>();
    if (!stick || !player) return {nullptr, "walk-to: there is no player with a movement stick"};
    const glm::vec3 goal = target->transform()->position();
    const game::InteractionHandle before(untilOffer && ActionButton() ? ActionButton()->CurrentInteraction() : nullptr);
    const Steering steering(player, stick);
    const double until = engine::Time::time + seconds;
    const std::string name = args[0];
    return {[=] {
                game::Player* who = steering.Walker();
                const bool arrived = who && FlatDistance(who->transform()->position(), goal) <= kArrival;
                const bool offered = untilOffer && OffersOtherThan(before);
                const bool timeUp = engine::Time::time >= until - 1e-9;
                if (!arrived && !offered) steering.Toward(goal);
                if (!arrived && !offered && !timeUp && who) return false;
                if (untilOffer && !offered) {
                    engine::Log::Error("walk-to: nothing was offered on the way to '{}'", name);
                } else if (!arrived && !offered) {
                    engine::Log::Error("walk-to: did not reach '{}'", name);
                }
                steering.Release();
                return true;
            },
            ""};
}

/// chase PREFIX SECONDS: steers at the nearest active object whose name starts with PREFIX,
/// aimed again each frame as it moves, and taps the action button the frame it offers
/// something new; when the time is up first, that is logged.
Result Chase(const std::vector<std::string>& args) {
    const char* usage = "chase needs PREFIX SECONDS (SECONDS > 0)";
    double seconds = args.size() == 2 ? engine::Invariant::ParseDouble(args[1]).value_or(-1.0) : -1.0;
    if (seconds <= 0) return {nullptr, usage};
    game::MovementJoystick* stick = Stick();
    game::Player* player = engine::FindObjectOfType<game::Player>();
    game::InteractionButton* button = ActionButton();
    if (!stick || !player || !button) return {nullptr, "chase: there is no player with a movement stick and an action button"};
    const std::string prefix = args[0];
    if (!NearestNamed(prefix, player->gameObject()))
        return {nullptr, "chase: no active object's name starts with '" + prefix + "'"};
    const game::InteractionHandle before(button->CurrentInteraction());
    const Steering steering(player, stick);
    const double until = engine::Time::time + seconds;
    return {[=] {
                game::Player* who = steering.Walker();
                const bool offered = who && OffersOtherThan(before);
                const bool timeUp = engine::Time::time >= until - 1e-9;
                if (who && !offered && !timeUp) {
                    engine::GameObject* quarry = NearestNamed(prefix, who->gameObject());
                    steering.Toward(quarry ? quarry->transform()->position() : who->transform()->position());
                    return false;
                }
                steering.Release();
                if (offered) {
                    engine::UiDriver().Press(ActionButton()->gameObject());
                } else {
                    engine::Log::Error("chase: nothing named '{}...' was offered on the action button", prefix);
                }
                return true;
            },
            ""};
}

/// The timing meter when it is on screen and waits for its tap on the action button, or null.
game::TimingMeterController* WaitingMeter() {
    game::TimingMeterController* meter = game::TimingMeterController::Instance.Get();
    game::InteractionButton* button = ActionButton();
    engine::Slider* marker = meter ? meter->Marker() : nullptr;
    if (!marker || !button || !meter->Visible() || !meter->GetInteraction()) return nullptr;
    const bool shown = marker->gameObject()->activeInHierarchy() && engine::CanvasGroup::EffectiveAlpha(marker->gameObject()) > 0.0f;
    const bool offered = button->CurrentInteraction() == static_cast<game::IInteraction*>(meter->GetInteraction());
    return shown && offered ? meter : nullptr;
}

/// meter GREAT|OKAY|MISS SECONDS: waits for a timing meter and taps the action button, as a
/// player does, once the tap is open and the marker is in that zone; fails when no meter shows
/// within the time, or its marker never stops there.
Result TapMeter(const std::vector<std::string>& args) {
    const char* usage = "meter needs GREAT, OKAY or MISS and SECONDS (SECONDS > 0)";
    std::optional<game::PLACEMENT> zone;
    for (game::PLACEMENT p : {game::PLACEMENT::MISS, game::PLACEMENT::OKAY, game::PLACEMENT::GREAT}) {
        if (!args.empty() && args[0] == game::PlacementName(p)) zone = p;
    }
    double seconds = args.size() == 2 ? engine::Invariant::ParseDouble(args[1]).value_or(-1.0) : -1.0;
    if (!zone || seconds <= 0) return {nullptr, usage};
    const double until = engine::Time::time + seconds;
    const std::string within = args[1];
    return Result(HeadlessScript::CheckedTask([=, shown = false, refused = std::string()](std::string& error) mutable {
                game::TimingMeterController* meter = WaitingMeter();
                if (meter) {
                    shown = true;
                    game::InteractionButton* button = ActionButton();
                    const bool open = !meter->GetInteraction()->OnCooldown() && meter->Judge(meter->Marker()->value()) == *zone;
                    engine::UiDriver driver;
                    engine::UiDriver::Outcome press = open ? driver.CanPress(button->gameObject()) : engine::UiDriver::Outcome{};
                    if (open && press) return static_cast<bool>(driver.Press(button->gameObject()));
                    if (!press) refused = press.reason;
                }
                if (engine::Time::time < until - 1e-9) return false;
                if (!shown) {
                    error = "meter: no timing meter showed within " + within + " s";
                } else {
                    error = "meter: the tap did not land in the " + game::PlacementName(*zone) + " zone within " + within + " s" +
                            (refused.empty() ? "" : " (" + refused + ")");
                }
                return true;
            }));
}

Result TapAction(const std::vector<std::string>&) {
    game::InteractionButton* button = ActionButton();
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
    script.Register("chase", Chase);
    script.Register("meter", TapMeter);
    script.Register("dump-objects", DumpObjects);
}

}  // namespace app
