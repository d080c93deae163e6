#include "app/PlayerCommands.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/UiInput.h"
#include "engine/ui/UiDriver.h"
#include "engine/util/Invariant.h"
#include "flow/hud/InteractionButton.h"
#include "flow/hud/PlayerControlsView.h"
#include "world/input/MovementJoystick.h"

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
    script.Register("dump-objects", DumpObjects);
}

}  // namespace app
