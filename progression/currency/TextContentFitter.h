#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

/// A label that fits its box to its text: a widget embeds one for its number or caption.
struct TextContentFitter {
    engine::Ref<engine::Text> Text;
    engine::Ref<engine::ContentSizeFitter> ContentSizeFitter;
    engine::Ref<engine::HorizontalLayoutGroup> LayoutGroup;

    /// Sets the text and fits the box to it at once.
    void Set(const std::string& text);
    /// Fits the box again.
    void Refresh();

    template <class F>
    void Fields(F& f) {
        f("Text", Text);
        f("ContentSizeFitter", ContentSizeFitter);
        f("LayoutGroup", LayoutGroup);
    }
};

}  // namespace game
