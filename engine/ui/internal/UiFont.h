#pragma once

#include <string>
#include <string_view>

namespace engine::internal {

/// The one TrueType face the UI is set in (DejaVu Sans, from fonts-dejavu-core): the painter
/// draws texts with its file and the layout measures them with its advances, so a box sized
/// to a text holds what is drawn.
class UiFont {
public:
    /// The font file, or empty when the system has none.
    static const std::string& File();
    /// How wide a run of text (UTF-8, no markup, one line) is set at this size, kerning
    /// included; without the font every character advances half the size.
    static float Width(std::string_view run, float size);
};

}  // namespace engine::internal
