#pragma once

#include "engine/core/GameObject.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;

/// A choice among texts. The caption shows the chosen option. A click opens a list of the
/// options over the rest of the canvas ("Dropdown List", one button "Item <i>: <text>" per
/// option, with a full-canvas "Blocker" under it that closes the list); pressing an item
/// chooses it.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::string image;

        template <class F>
        void Fields(F& f) {
            f("text", text);
            f("image", image);
        }
    };

    AuthoredEvent<int> onValueChanged;

    const std::vector<OptionData>& options() const { return _options; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    int value() const { return _value; }
    /// Clamps to the options and raises onValueChanged when the value changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    /// Shows the chosen option in the caption.
    void RefreshShownValue();
    Text* captionText() const { return _captionText.Get(); }
    void SetCaptionText(Text* text);
    Image* captionImage() const { return _captionImage.Get(); }
    void SetCaptionImage(Image* image);

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(_list); }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Selectable::Fields(f);
        f("_options", _options);
        f("_value", _value);
        f("_captionText", _captionText);
        f("_captionImage", _captionImage);
        f("_itemHeight", _itemHeight);
        f("onValueChanged", onValueChanged);
    }
    template <class M>
    static void Methods(M& m) {
        Selectable::Methods(m);
        m("SetValue", &Dropdown::SetValue);
        m("Show", &Dropdown::Show);
        m("Hide", &Dropdown::Hide);
    }

private:
    void Set(int value, bool sendCallback);
    GameObject* MakeItem(int index, GameObject* list, float height, float fontSize);

    std::vector<OptionData> _options;
    int _value = 0;
    Ref<Text> _captionText;
    Ref<Image> _captionImage;
    float _itemHeight = 0.0f;
    Ref<GameObject> _list;
    Ref<GameObject> _blocker;
};

}  // namespace engine
