/*
 * Operates the UI by object path or label, as a player would, and prints what is visible. An
 * action first passes Check, which makes sure a real press at the object's centre would reach it,
 * and then sends pointer or key events through UiInput. Holds and drags start with a pointer down
 * and hand back a task to poll once per frame until it returns true; Hold and Drag run that loop
 * themselves. Failures come back as an Outcome with a reason, and actions also log it while the
 * CanPress queries stay silent.
 */
#include "engine/ui/UiDriver.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PointerHandlers.h"
#include "engine/input/UiInput.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRaycaster.h"

#include <fmt/format.h>

namespace engine {

namespace {

// A frame callback that never moves game time would spin for ever.
constexpr int kMaxFrames = 100000;

// Walks up the parents, starting with the object itself, so an object counts as inside itself. A
// null object is inside nothing.
bool Inside(const GameObject* go, const GameObject* ancestor) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject() == ancestor) return true;
    }
    return false;
}

bool HasPointerHandler(const GameObject* go) {
    return ExecuteEvents::CanHandle<IPointerClickHandler>(go) || ExecuteEvents::CanHandle<IPointerDownHandler>(go) ||
           ExecuteEvents::CanHandle<IPointerUpHandler>(go);
}

// Visits every object of the loaded scenes, inactive ones too, each parent before its children. An
// explicit stack takes the place of recursion.
template <class Visit>
void ForEachObject(Visit visit) {
    for (Scene* scene : SceneManager::Instance().LoadedScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            std::vector<GameObject*> stack{root};
            while (!stack.empty()) {
                GameObject* go = stack.back();
                stack.pop_back();
                visit(go);
                const auto& children = go->transform()->Children();
                // Pushed in reverse so that the first child is popped first and siblings are
                // visited in order.
                for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject());
            }
        }
    }
}

// Line breaks become a visible \n so that each object stays on one line of the dump; other
// characters pass unchanged.
std::string Quoted(std::string text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Builds one line: the name, the alpha of enabled canvas groups below 1, then a note for each
// enabled component of a known kind. A switched-on toggle reads "Name [Toggle on]", with "
// disabled" added inside the brackets when it cannot be used.
std::string Describe(const GameObject* go) {
    std::string line = go->name();
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
        if (g->isActiveAndEnabled() && g->alpha() < 1.0f) line += fmt::format(" (alpha {})", g->alpha());
    }
    for (const auto& c : go->Components()) {
        if (!c->isActiveAndEnabled()) continue;
        Component* comp = c.get();
        if (auto* text = dynamic_cast<engine::Text*>(comp)) {
            line += " " + Quoted(text->ShownText());
        } else if (auto* toggle = dynamic_cast<Toggle*>(comp)) {
            line += std::string(" [Toggle ") + (toggle->isOn() ? "on" : "off") + (toggle->IsInteractable() ? "]" : " disabled]");
        } else if (auto* slider = dynamic_cast<Slider*>(comp)) {
            line += fmt::format(" [Slider {}{}]", slider->value(), slider->IsInteractable() ? "" : " disabled");
        } else if (auto* field = dynamic_cast<InputField*>(comp)) {
            line += " [InputField " + Quoted(field->text()) + (field->IsInteractable() ? "]" : " disabled]");
        } else if (auto* dropdown = dynamic_cast<Dropdown*>(comp)) {
            line += fmt::format(" [Dropdown {}{}]", dropdown->value(), dropdown->IsInteractable() ? "" : " disabled");
        } else if (auto* button = dynamic_cast<Button*>(comp)) {
            line += button->IsInteractable() ? " [Button]" : " [Button disabled]";
        } else if (auto* image = dynamic_cast<Image*>(comp); image && image->type() == ImageType::Filled) {
            line += fmt::format(" [Image fill {}]", image->fillAmount());
        }
    }
    return line;
}

void Dump(const GameObject* go, int depth, std::string& out) {
    // Returning here drops the whole subtree, so children of a hidden object are not printed
    // either.
    if (!go->activeInHierarchy() || CanvasGroup::EffectiveAlpha(go) <= 0.0f) return;
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + Describe(go) + "\n";
    for (Transform* child : go->transform()->Children()) Dump(child->gameObject(), depth + 1, out);
}

}  // namespace

// The part before the first slash names a scene root and the rest is looked up below it:
// "Menu/Panel/Play" finds root "Menu", then "Panel/Play". Roots may share a name, so a failed
// lookup under one goes on to the next. Roots waiting to be destroyed are skipped.
GameObject* UiDriver::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (Scene* scene : SceneManager::Instance().LoadedScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->name() != rootName || root->IsDestroyPending()) continue;
            if (Transform* t = root->transform()->Find(rest)) return t->gameObject();
        }
    }
    return nullptr;
}

bool UiDriver::IsActive(std::string_view path) const {
    GameObject* go = Find(path);
    return go && go->activeInHierarchy();
}

std::string UiDriver::Text(std::string_view path) const {
    GameObject* go = Find(path);
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    if (!text) {
        Log::Error("UiDriver: no text at '{}'", path);
        return {};
    }
    // Returns the text as it was set, markup included and not cut at the visible character count,
    // unlike the dump.
    return text->text();
}

UiDriver::Outcome UiDriver::Refuse(std::string reason) const { return {false, std::move(reason)}; }

UiDriver::Outcome UiDriver::Logged(Outcome outcome) const {
    if (!outcome) Log::Warn("UiDriver: {}", outcome.reason);
    return outcome;
}

// Writes the object's centre in screen pixels to position. Points exactly on the screen's edge
// count as on screen.
UiDriver::Outcome UiDriver::Locate(GameObject* node, const std::string& name, glm::vec2& position) const {
    auto* rect = node->GetComponent<RectTransform>();
    if (!rect || !RectTransformUtility::ScreenCenter(rect, position)) return Refuse("'" + name + "' is not on a canvas");
    if (position.x < 0.0f || position.y < 0.0f || position.x > static_cast<float>(Screen::width) ||
        position.y > static_cast<float>(Screen::height))
        return Refuse(fmt::format("'{}' is off screen at ({}, {})", name, position.x, position.y));
    return {};
}

// Tests run from the plainest cause to the subtlest, so the reason names the first thing in the
// way. The raycast comes last because it needs the position that Locate fills in. With
// needsControl false, an object without a control or pointer handler is accepted, which drags rely
// on.
UiDriver::Outcome UiDriver::Check(GameObject* node, std::string_view path, bool needsControl, glm::vec2& position) const {
    std::string name(path);
    if (!node) return Refuse("no object at '" + name + "'");
    if (!node->activeInHierarchy()) return Refuse("'" + name + "' is not active");
    auto* control = node->GetComponent<Selectable>();
    if (needsControl && !control && !HasPointerHandler(node)) return Refuse("'" + name + "' has nothing to press");
    // Reads the control's own flag rather than IsInteractable(), so that a blocking canvas group
    // gets its own message below.
    if (control && (!control->isActiveAndEnabled() || !control->interactable()))
        return Refuse("'" + name + "' is not interactable");
    if (!CanvasGroup::InteractableInHierarchy(node)) return Refuse("a canvas group above '" + name + "' is not interactable");
    if (!CanvasGroup::BlocksRaycastsInHierarchy(node)) return Refuse("a canvas group above '" + name + "' blocks no raycasts");
    if (CanvasGroup::EffectiveAlpha(node) <= 0.0f) return Refuse("'" + name + "' is invisible (alpha 0)");
    if (Outcome placed = Locate(node, name, position); !placed) return placed;
    RaycastResult hit = UiRaycaster::Raycast(position);
    if (!hit.isValid()) return Refuse("nothing at '" + name + "' catches a press (no raycast target)");
    // A hit on a child, such as a button's label, counts as a hit on the object.
    if (!Inside(hit.gameObject, node)) return Refuse("'" + name + "' is covered by '" + hit.gameObject->Path() + "'");
    return {};
}

UiDriver::Outcome UiDriver::CanPress(std::string_view path) const {
    glm::vec2 position;
    return Check(Find(path), path, true, position);
}

UiDriver::Outcome UiDriver::Press(std::string_view path) { return PressAt(Find(path), path); }

UiDriver::Outcome UiDriver::CanPress(GameObject* node) const {
    glm::vec2 position;
    return Check(node, node ? node->Path() : std::string(), true, position);
}

UiDriver::Outcome UiDriver::Press(GameObject* node) { return PressAt(node, node ? node->Path() : std::string()); }

UiDriver::Outcome UiDriver::PressAt(GameObject* node, std::string_view path) {
    glm::vec2 position;
    Outcome outcome = Check(node, path, true, position);
    if (!outcome) return Logged(outcome);
    UiInput* input = UiInput::Instance();
    input->PointerDown(position, _pointerId);
    // Down and up go out at the same point with no frame between them.
    input->PointerUp(position, _pointerId);
    return outcome;
}

UiDriver::Outcome UiDriver::PressText(std::string_view text) {
    std::vector<GameObject*> candidates;
    ForEachObject([&](GameObject* go) {
        // Gathers every active button with a matching enabled label beneath it; the label may
        // match with or without its markup.
        if (!go->activeInHierarchy() || !go->GetComponent<Button>()) return;
        for (engine::Text* label : go->GetComponentsInChildren<engine::Text>()) {
            if (label->isActiveAndEnabled() && (label->StrippedText() == text || label->text() == text)) {
                candidates.push_back(go);
                return;
            }
        }
    });
    if (candidates.empty()) return Logged(Refuse("no button reads '" + std::string(text) + "'"));
    Outcome first;
    for (GameObject* go : candidates) {
        // Same-named buttons share a path, so the one found is pressed, not the path's first.
        Outcome outcome = CanPress(go);
        if (outcome) return Press(go);
        // A default Outcome is ok, so this keeps only the first refusal. It is reported if none of
        // the candidates can be pressed.
        if (first.ok) first = outcome;
    }
    return Logged(first);
}

// Steps a frame before each poll, so even a task that is ready at once sees one frame pass. The
// frame limit ends the loop when the callback does not advance the time the task waits for.
UiDriver::Outcome UiDriver::RunFrames(std::string_view what, Task& task, const StepFrame& stepFrame) const {
    for (int frames = 0;; ++frames) {
        if (frames >= kMaxFrames) return Logged(Refuse(std::string(what) + ": game time does not move"));
        stepFrame();
        if (task()) return {};
    }
}

// Presses now and leaves the release to the task. The caller has to poll it until it returns true,
// or the pointer stays down.
UiDriver::Outcome UiDriver::StartHold(std::string_view path, float seconds, Task& task) {
    glm::vec2 position;
    Outcome outcome = Check(Find(path), path, true, position);
    if (!outcome) return Logged(outcome);
    int id = _pointerId;
    UiInput::Instance()->PointerDown(position, id);
    double start = Time::time;
    // The pointer id is captured by value, so the release goes to the pointer that was pressed
    // even if _pointerId changes in the meantime.
    task = [position, id, start, seconds] {
        // The small tolerance absorbs rounding in summed frame times: a 0.5 second hold also ends
        // at 0.4999999 and not a frame later.
        if (Time::time - start < seconds - 1e-6) return false;
        if (UiInput* input = UiInput::Instance()) input->PointerUp(position, id);
        return true;
    };
    return outcome;
}

UiDriver::Outcome UiDriver::Hold(std::string_view path, float seconds, const StepFrame& stepFrame) {
    Task task;
    Outcome outcome = StartHold(path, seconds, task);
    if (!outcome) return outcome;
    return RunFrames("holding '" + std::string(path) + "'", task, stepFrame);
}

// The delta is in screen pixels from the object's centre. As with StartHold, the task has to be
// polled to its end for the pointer to be released.
UiDriver::Outcome UiDriver::StartDrag(std::string_view path, float dx, float dy, float seconds, Task& task) {
    glm::vec2 start;
    Outcome outcome = Check(Find(path), path, false, start);
    if (!outcome) return Logged(outcome);
    int id = _pointerId;
    UiInput::Instance()->PointerDown(start, id);
    double begin = Time::time;
    glm::vec2 delta(dx, dy);
    task = [start, delta, id, begin, seconds] {
        UiInput* input = UiInput::Instance();
        if (!input) return true;
        double elapsed = Time::time - begin;
        // Waits for game time to move, so a timed drag does not send a move of zero length.
        if (elapsed <= 0.0 && seconds > 0.0f) return false;
        // The share of the path covered so far: 0.5 seconds into a 2 second drag is 0.25. It is
        // capped at 1 so a long frame does not overshoot, and a drag of zero seconds jumps
        // straight to the end.
        float fraction = seconds > 0.0f ? static_cast<float>(std::min(1.0, elapsed / seconds + 1e-6)) : 1.0f;
        input->PointerMove(start + delta * fraction, id);
        if (fraction < 1.0f) return false;
        input->PointerUp(start + delta, id);
        return true;
    };
    return outcome;
}

// The target only has to be active and on screen. It may be covered or have nothing to press,
// since the pointer is released there rather than pressed.
UiDriver::Outcome UiDriver::StartDragTo(std::string_view path, std::string_view target, float seconds, Task& task) {
    GameObject* node = Find(target);
    std::string name(target);
    if (!node) return Logged(Refuse("no object at '" + name + "'"));
    if (!node->activeInHierarchy()) return Logged(Refuse("'" + name + "' is not active"));
    glm::vec2 end, start;
    if (Outcome placed = Locate(node, name, end); !placed) return Logged(placed);
    if (Outcome outcome = Check(Find(path), path, false, start); !outcome) return Logged(outcome);
    // Centres at (100, 200) and (300, 250) give a drag of (200, 50). The end point is fixed here,
    // so a target that moves later is not followed.
    return StartDrag(path, end.x - start.x, end.y - start.y, seconds, task);
}

UiDriver::Outcome UiDriver::Drag(std::string_view path, float dx, float dy, float seconds, const StepFrame& stepFrame) {
    Task task;
    Outcome outcome = StartDrag(path, dx, dy, seconds, task);
    if (!outcome) return outcome;
    outcome = RunFrames("dragging '" + std::string(path) + "'", task, stepFrame);
    // One more frame after the release, so that its effects have had a frame to run before the
    // caller looks.
    if (outcome) stepFrame();
    return outcome;
}

// Focuses the field by pressing it, then sends the text and a Return.
UiDriver::Outcome UiDriver::Type(std::string_view path, std::string_view text) {
    Outcome outcome = Press(path);
    if (!outcome) return outcome;
    GameObject* node = Find(path);
    InputField* field = InputField::Focused();
    // The keys go to whichever field has focus, so this makes sure it is the one that was asked
    // for.
    if (!field || field->gameObject() != node) return Logged(Refuse("'" + std::string(path) + "' took no keyboard focus"));
    UiInput* input = UiInput::Instance();
    input->TypeText(text);
    input->KeyDown(KeyCode::Return);
    input->KeyUp(KeyCode::Return);
    return outcome;
}

// Looks for a spot the UI does not catch, trying the centres of a 9 by 9 grid row by row. On a
// screen 900 wide the first column is at x = 50 and the next at 150. The first free point is
// tapped.
UiDriver::Outcome UiDriver::Tap() {
    constexpr int kGrid = 9;
    for (int y = 0; y < kGrid; ++y) {
        for (int x = 0; x < kGrid; ++x) {
            glm::vec2 p((static_cast<float>(x) + 0.5f) / kGrid * static_cast<float>(Screen::width),
                        (static_cast<float>(y) + 0.5f) / kGrid * static_cast<float>(Screen::height));
            if (UiRaycaster::Raycast(p).isValid()) continue;
            Tap(p);
            return {};
        }
    }
    return Logged(Refuse("the UI covers the whole screen; there is nowhere to tap"));
}

// Sends the press without any check, so whatever lies at the position receives it.
void UiDriver::Tap(const glm::vec2& position) {
    UiInput* input = UiInput::Instance();
    input->PointerDown(position, _pointerId);
    input->PointerUp(position, _pointerId);
}

void UiDriver::Back() { UiInput::Instance()->Back(); }

std::string UiDriver::DumpTree() const {
    std::string out;
    ForEachObject([&](GameObject* go) {
        auto* canvas = go->GetComponent<Canvas>();
        // Only root canvases start a dump; nested ones are printed as part of their root's tree
        // and would otherwise appear twice.
        if (canvas && canvas->isActiveAndEnabled() && canvas->isRootCanvas()) Dump(go, 0, out);
    });
    return out;
}

}  // namespace engine
