/*
 * Shows the chosen option in a caption and builds a temporary list of buttons on the canvas for
 * picking another. Show creates the blocker and then the list; an item click runs SetValue and
 * Hide, a blocker click only Hide. _list and _blocker refer to these objects while the list is
 * open. Items are made from the options at the time of Show, so later option changes do not alter
 * an open list.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>

namespace engine {

ENGINE_COMPONENT(Dropdown);

namespace {

RectTransform* MakeRect(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent->gameObject()->scene());
    go->transform()->SetParent(parent, false);
    return go->AddComponent<RectTransform>();
}

void Stretch(RectTransform* rt) {
    // Anchors on opposite corners with no size delta make the rectangle follow its parent's size.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
}

}  // namespace

void Dropdown::SetOptions(std::vector<OptionData> options) {
    _options = std::move(options);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) _options.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::SetValue(int value) { Set(value, true); }

void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

void Dropdown::Set(int value, bool sendCallback) {
    // The inner max keeps the upper bound at 0 when there are no options, since clamp needs low <=
    // high. With 3 options, 7 becomes 2; with none, any value becomes 0.
    int v = std::clamp(value, 0, std::max(0, static_cast<int>(_options.size()) - 1));
    // An unchanged value, also one unchanged only after clamping, raises no event.
    if (v == _value) return;
    _value = v;
    // The caption is updated first, so listeners already see the new choice.
    RefreshShownValue();
    if (sendCallback) onValueChanged.Invoke(_value);
}

void Dropdown::RefreshShownValue() {
    // _value can lie past the end after SetOptions brings a shorter list; the caption is then
    // blank and its image off.
    bool has = _value >= 0 && _value < static_cast<int>(_options.size());
    if (Text* caption = _captionText.Get()) caption->SetText(has ? _options[static_cast<size_t>(_value)].text : std::string());
    if (Image* image = _captionImage.Get()) {
        image->SetSprite(has ? _options[static_cast<size_t>(_value)].image : std::string());
        image->SetEnabled(has && !image->sprite().empty());
    }
}

void Dropdown::SetCaptionText(Text* text) {
    _captionText = text;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image) {
    _captionImage = image;
    RefreshShownValue();
}

GameObject* Dropdown::MakeItem(int index, GameObject* list, float height, float fontSize) {
    const OptionData& option = _options[static_cast<size_t>(index)];
    RectTransform* rt = MakeRect("Item " + std::to_string(index) + ": " + option.text, list->transform());
    // Anchored along the list's top edge, so a zero width delta means full width.
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1.0f});
    rt->SetSizeDelta({0, height});
    // Y points up, so items 30 high sit at 0, -30, -60.
    rt->SetAnchoredPosition({0, -height * static_cast<float>(index)});
    rt->gameObject()->AddComponent<Image>();
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->onClick.AddListener(this, [this, index] {
        // The value is set before the list closes, so onValueChanged listeners run while
        // IsExpanded is still true.
        SetValue(index);
        Hide();
    });
    RectTransform* labelRect = MakeRect("Item Label", rt->transform());
    Stretch(labelRect);
    auto* label = labelRect->gameObject()->AddComponent<Text>();
    label->SetFontSize(fontSize);
    label->SetText(option.text);
    return rt->gameObject();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsUsable()) return;
    RectTransform* self = rectTransform();
    Canvas* canvas = self ? self->canvas() : nullptr;
    if (!canvas) return;
    Transform* root = canvas->transform();

    // Made before the list so that it lies underneath; on top, it would take the clicks meant for
    // the items.
    RectTransform* blocker = MakeRect("Blocker", root);
    Stretch(blocker);
    // An invisible image still catches hits, which is what closes the list on a click elsewhere.
    blocker->gameObject()->AddComponent<Image>()->SetColor(Color::Clear());
    blocker->gameObject()->AddComponent<Button>()->onClick.AddListener(this, [this] { Hide(); });
    _blocker = blocker->gameObject();

    // An item height of 0 or less falls back to the dropdown's own height. Without a caption the
    // font is half of that, 20 for a height of 40.
    float height = _itemHeight > 0.0f ? _itemHeight : self->rect().height;
    float fontSize = _captionText ? _captionText->fontSize() : height * 0.5f;
    RectTransform* list = MakeRect("Dropdown List", root);
    // The pivot is the upper-left corner, so that is the point placed at corners[0] below. The
    // height has room for every item: 5 options at 30 make 150.
    list->SetPivot({0.0f, 1.0f});
    list->SetSizeDelta({self->rect().width, height * static_cast<float>(_options.size())});
    std::array<glm::vec3, 4> corners;
    self->GetWorldCorners(corners);
    // Hangs from the dropdown's lower-left corner.
    list->transform()->SetPosition(corners[0]);
    list->gameObject()->AddComponent<Image>();
    _list = list->gameObject();
    for (int i = 0; i < static_cast<int>(_options.size()); ++i) MakeItem(i, list->gameObject(), height, fontSize);
}

void Dropdown::Hide() {
    for (GameObject* go : {_list.Get(), _blocker.Get()}) {
        if (!go) continue;
        // Deactivated first, so the objects are out of use at once whenever Destroy removes them.
        go->SetActive(false);
        Object::Destroy(go);
    }
    // Makes IsExpanded false immediately, so Show can open a new list straight away.
    _list.Reset();
    _blocker.Reset();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (IsUsable()) Show();
}

void Dropdown::OnEnable() { RefreshShownValue(); }

// The list hangs under the canvas, not under the dropdown, so it would stay behind if not closed
// here.
void Dropdown::OnDisable() { Hide(); }

}  // namespace engine
