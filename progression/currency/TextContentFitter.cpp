#include "progression/currency/TextContentFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace game {

void TextContentFitter::Set(const std::string& text) {
    if (engine::Text* label = Text.Get()) label->SetText(text);
    Refresh();
}

void TextContentFitter::Refresh() {
    engine::Component* root = LayoutGroup.Get();
    if (!root) root = ContentSizeFitter.Get();
    if (!root) root = Text.Get();
    if (!root) return;
    if (auto* rect = root->gameObject()->GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

}  // namespace game
