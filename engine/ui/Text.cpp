/*
 * Stores a label's string and style and works out its preferred size from RichText's measure.
 * Setters that affect the size ignore an unchanged value and otherwise ask for a layout rebuild
 * through LayoutChanged.
 */
#include "engine/ui/Text.h"

#include "engine/serialization/Register.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

#include <algorithm>

namespace engine {

ENGINE_COMPONENT(Text);

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    LayoutChanged();
}

std::string Text::StrippedText() const { return _richText ? RichText::Strip(_text) : _text; }

std::string Text::ShownText() const {
    const std::string stripped = StrippedText();
    // A negative count is raised to 0 first, since the cast to size_t would turn it into a huge
    // one and show everything.
    return std::string(RichText::FirstCharacters(stripped, static_cast<size_t>(std::max(_maxVisibleCharacters, 0))));
}

void Text::SetFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    LayoutChanged();
}

void Text::SetRichText(bool richText) {
    if (richText == _richText) return;
    _richText = richText;
    LayoutChanged();
}

void Text::SetLineSpacing(float spacing) {
    if (spacing == _lineSpacing) return;
    _lineSpacing = spacing;
    LayoutChanged();
}

float Text::PreferredWidth() const {
    float width = 0.0f;
    for (const auto& line : RichText::Measure(_text, _fontSize, _richText)) width = std::max(width, line.width);
    return width;
}

float Text::PreferredHeight() const {
    float height = 0.0f;
    for (const auto& line : RichText::Measure(_text, _fontSize, _richText)) height += line.height;
    return height * _lineSpacing;
}

bool Text::WrapsInBox() const {
    const RectTransform* rect = rectTransform();
    if (!rect) return false;
    const Rect box = rect->rect();
    // At font size 36 the box must be at least 108 tall before wrapping is considered.
    return box.height >= _fontSize * 3.0f && PreferredWidth() > box.width;
}

void Text::LayoutChanged() {
    // Setters may run before the component has an object, when there is no rectangle to mark.
    if (gameObject()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

}  // namespace engine
