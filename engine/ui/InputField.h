#pragma once

#include "engine/events/AuthoredEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace engine {

class GameObject;

/// A one-line text entry. A click focuses it; typed text (UiInput::TypeText) goes to the
/// focused field, Backspace deletes, Return or a press elsewhere ends the edit (onEndEdit).
/// The text component shows the text and the placeholder is enabled while it is empty. A
/// character limit of 0 means none.
class InputField : public Selectable, public IPointerClickHandler {
public:
    AuthoredEvent<std::string> onValueChanged;
    AuthoredEvent<std::string> onEndEdit;

    const std::string& text() const { return _text; }
    /// Cuts to the character limit; raises onValueChanged when the text changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    int characterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);
    Text* textComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* text);
    Graphic* placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool isFocused() const;
    void ActivateInputField();
    /// Ends the edit: raises onEndEdit with the text.
    void DeactivateInputField();
    /// The field that has the keyboard, or null.
    static InputField* Focused();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

    // The router's entry points for keyboard and presses.
    static void TextTyped(std::string_view text);
    static void KeyPressed(KeyCode key);
    static void PointerPressed(GameObject* hit);

    template <class F>
    void Fields(F& f) {
        Selectable::Fields(f);
        f("_text", _text);
        f("_characterLimit", _characterLimit);
        f("_textComponent", _textComponent);
        f("_placeholder", _placeholder);
        f("onValueChanged", onValueChanged);
        f("onEndEdit", onEndEdit);
    }
    template <class M>
    static void Methods(M& m) {
        Selectable::Methods(m);
        m("SetText", &InputField::SetText);
    }

private:
    void Set(std::string text, bool sendCallback);
    void UpdateShown();

    std::string _text;
    int _characterLimit = 0;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
};

}  // namespace engine
