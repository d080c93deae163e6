#pragma once

#include "engine/serialization/EnumNames.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

#include <array>
#include <string>
#include <string_view>

namespace engine {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

/// A label. text() keeps what was set, markup included ("STREAK <size=16>x3</size>");
/// StrippedText() is what the player reads. Its preferred size is the deterministic measure
/// of RichText (half the font size per character, markup sizes honoured, no wrapping), so
/// layout and tests never depend on a font.
class Text : public Graphic, public ILayoutElement {
public:
    const std::string& text() const { return _text; }
    void SetText(std::string text);
    std::string StrippedText() const;
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size);
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    bool richText() const { return _richText; }
    void SetRichText(bool richText);
    float lineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    const std::string& font() const { return _font; }
    void SetFont(std::string font) { _font = std::move(font); }
    /// How many characters of the stripped text show (a typewriter reveals them one by one).
    int maxVisibleCharacters() const { return _maxVisibleCharacters; }
    void SetMaxVisibleCharacters(int count) { _maxVisibleCharacters = count; }
    /// What shows now: the stripped text cut at maxVisibleCharacters.
    std::string ShownText() const;

    /// Width of the widest line.
    float PreferredWidth() const;
    /// Sum of the line heights times the line spacing.
    float PreferredHeight() const;
    /// Whether the text breaks into lines at its box's width: only a box a few lines tall whose
    /// text is wider than it. A label a layout sized to its text stays on one line, however tall
    /// its row stretched it, though the font's glyphs run a little wider than the measure.
    bool WrapsInBox() const;

    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override { return PreferredWidth(); }
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override { return PreferredHeight(); }
    float flexibleHeight() const override { return -1.0f; }

    template <class F>
    void Fields(F& f) {
        Graphic::Fields(f);
        f("_text", _text);
        f("_fontSize", _fontSize);
        f("_alignment", _alignment);
        f("_richText", _richText);
        f("_lineSpacing", _lineSpacing);
        f("_font", _font);
        f("_maxVisibleCharacters", _maxVisibleCharacters);
    }
    template <class M>
    static void Methods(M& m) {
        Graphic::Methods(m);
        m("SetText", &Text::SetText);
    }

private:
    void LayoutChanged();

    std::string _text;
    float _fontSize = 36.0f;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _richText = true;
    float _lineSpacing = 1.0f;
    std::string _font;
    int _maxVisibleCharacters = 99999;
};

template <>
inline constexpr auto kEnumNames<TextAnchor> = std::array<std::string_view, 9>{
    "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
    "LowerLeft", "LowerCenter", "LowerRight"};

}  // namespace engine
