/*
 * Sets a label's text and forces its layout to be rebuilt immediately. The fitter is switched off
 * while the group is laid out and the rebuild runs, then on again. Each of the three references
 * may be empty, and its step is then skipped.
 */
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
    engine::ContentSizeFitter* fitter = ContentSizeFitter.Get();
    engine::HorizontalLayoutGroup* group = LayoutGroup.Get();
    if (fitter) fitter->SetEnabled(false);
    if (group) {
        group->CalculateLayoutInputHorizontal();
        group->SetLayoutHorizontal();
    }
    // The rebuild starts from the layout group if there is one, else from the fitter, else from
    // the text itself.
    engine::Component* root = group ? static_cast<engine::Component*>(group) : fitter ? static_cast<engine::Component*>(fitter) : Text.Get();
    if (root) {
        if (auto* rect = root->gameObject()->GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    }
    // Back on, so the label's box takes its new width in this frame.
    if (fitter) fitter->SetEnabled(true);
}

}  // namespace game
