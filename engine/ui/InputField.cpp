/*
 * Runs text entry for the one field that has focus, which all instances share through g_focused.
 * The static entry points look that field up and act on it, or do nothing when there is none.
 * Typed text, Backspace and the public setters all end in Set, which cuts, compares, stores,
 * refreshes the display and then notifies.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"
#include "engine/ui/Text.h"

namespace engine {

ENGINE_COMPONENT(InputField);

namespace {

Ref<InputField> g_focused;

// In UTF-8 every byte of a character after its first has the form 10xxxxxx.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Keeps at most `limit` characters (code points) of UTF-8 text.
std::string Cut(std::string text, int limit) {
    if (limit <= 0) return text;
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuationByte(text[i])) continue;
        // The cut falls on the first byte of the character beyond the limit, so none is split:
        // "éab" with limit 2 is cut at byte 3 and leaves "éa".
        if (count == limit) return text.substr(0, i);
        ++count;
    }
    return text;
}

}  // namespace

void InputField::SetText(std::string text) { Set(std::move(text), true); }

void InputField::SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

void InputField::Set(std::string text, bool sendCallback) {
    text = Cut(std::move(text), _characterLimit);
    // Compared after the cut, so typing into a full field changes nothing and raises no event.
    if (text == _text) return;
    _text = std::move(text);
    UpdateShown();
    if (sendCallback) onValueChanged.Invoke(_text);
}

void InputField::SetCharacterLimit(int limit) {
    _characterLimit = limit < 0 ? 0 : limit;
    // Runs the current text through the new limit; listeners hear of it only if it got shorter.
    SetText(_text);
}

void InputField::SetTextComponent(Text* text) {
    _textComponent = text;
    UpdateShown();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    _placeholder = placeholder;
    UpdateShown();
}

void InputField::UpdateShown() {
    if (Text* t = _textComponent.Get()) t->SetText(_text);
    if (Graphic* p = _placeholder.Get()) p->SetEnabled(_text.empty());
}

bool InputField::isFocused() const { return g_focused.Get() == this; }

InputField* InputField::Focused() { return g_focused.Get(); }

void InputField::ActivateInputField() {
    if (isFocused() || !IsUsable()) return;
    // The previous field ends its edit, and raises onEndEdit, before this one takes the focus.
    if (InputField* other = g_focused.Get()) other->DeactivateInputField();
    g_focused = this;
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    // Focus is cleared before the event, so a listener that calls this method again returns at the
    // check above.
    g_focused.Reset();
    onEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnEnable() { UpdateShown(); }

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::TextTyped(std::string_view text) {
    if (InputField* f = g_focused.Get(); f && f->IsUsable()) f->SetText(f->_text + std::string(text));
}

void InputField::KeyPressed(KeyCode key) {
    InputField* f = g_focused.Get();
    if (!f) return;
    if (key == KeyCode::Return) {
        f->DeactivateInputField();
    } else if (key == KeyCode::Backspace && !f->_text.empty()) {
        std::string t = f->_text;
        // Steps back to the first byte of the last character: for "aé", end goes from 2 to 1 and
        // "a" remains.
        size_t end = t.size() - 1;
        while (end > 0 && IsContinuationByte(t[end])) --end;
        f->SetText(t.substr(0, end));
    }
}

void InputField::PointerPressed(GameObject* hit) {
    InputField* f = g_focused.Get();
    if (!f) return;
    // Climbs from the pressed object, so a press on a child of the field keeps the focus. A null
    // hit ends the edit.
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject() == f->gameObject()) return;
    }
    f->DeactivateInputField();
}

}  // namespace engine
