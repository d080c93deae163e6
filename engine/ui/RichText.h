#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The text renderer's markup: <b>, <i>, <u>, <s>, <sup>, <sub>, <mark>, <color=...>,
/// <alpha=...>, <size=...> (60, 60px, 150%, 1.5em, +10, -10; relative ones from the base
/// size) and <br>. Unknown tags are shown as they are written. Widths are the UI font's own
/// advances at the size in effect (half the size a character where the system has no font),
/// and a line is as high as its largest size.
class RichText {
public:
    /// Markup as a typewriter counts it: from a '<' to the nearest '>' on the same line,
    /// whether the renderer knows the tag or not.
    static constexpr std::string_view kTagPattern = "<.*?>";

    /// The text as the player reads it: known tags removed, <br> as a line break.
    static std::string Strip(std::string_view text);
    /// The text with every match of kTagPattern removed.
    static std::string RemoveTags(std::string_view text);
    /// The characters (code points) left once every tag is removed: what a typewriter reveals
    /// one by one.
    static size_t VisibleLength(std::string_view text);
    /// The first `count` characters (code points) of a plain text.
    static std::string_view FirstCharacters(std::string_view text, size_t count);

    struct Line {
        float width = 0.0f;
        float height = 0.0f;
    };
    /// One entry per line ("\n" and <br> break lines); markup is ignored when richText is off.
    static std::vector<Line> Measure(std::string_view text, float fontSize, bool richText);
};

}  // namespace engine
