/*
 * Holds the settings that describe a picture and answers the layout's questions about it with
 * constants. The setters store what they are given, except that the fill amount is clamped on the
 * way in. Fields passes the settings to a visitor after those of Graphic, and Methods does the
 * same for the one method Image adds by name. Because the layout answers are fixed, changing the
 * sprite or the type does not alter them.
 */
#pragma once

#include "engine/serialization/EnumNames.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

#include <array>
#include <string>
#include <string_view>

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

/// A picture: a sprite (by id), a tint, and for filled images how much of it shows (bars,
/// cooldown rings). Sprites carry no pixel size here, so an image asks nothing of the layout.
class Image : public Graphic, public ILayoutElement {
public:
    const std::string& sprite() const { return _sprite; }
    // Taken by value and moved into place, so a caller passing a temporary pays for no copy.
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    ImageType type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    /// 0..1; values outside are clamped.
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    float pixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float multiplier) { _pixelsPerUnitMultiplier = multiplier; }
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

    // Zero is an opinion, unlike the -1 returned for the flexible sizes, which leaves those to
    // other elements. The priority stays at the interface's default of 0, so an element with a
    // higher priority and an opinion overrides the zeros.
    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override { return 0.0f; }
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override { return 0.0f; }
    float flexibleHeight() const override { return -1.0f; }

    template <class F>
    void Fields(F& f) {
        Graphic::Fields(f);
        f("_sprite", _sprite);
        f("_type", _type);
        f("_fillMethod", _fillMethod);
        f("_fillOrigin", _fillOrigin);
        f("_fillClockwise", _fillClockwise);
        f("_fillAmount", _fillAmount);
        f("_pixelsPerUnitMultiplier", _pixelsPerUnitMultiplier);
        f("_preserveAspect", _preserveAspect);
    }
    template <class M>
    static void Methods(M& m) {
        Graphic::Methods(m);
        // The method is listed under a string key so that it can be found by name; renaming the
        // key would break whatever refers to it by that text.
        m("SetFillAmount", &Image::SetFillAmount);
    }

private:
    std::string _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    // The default of 1 shows the whole picture.
    float _fillAmount = 1.0f;
    float _pixelsPerUnitMultiplier = 1.0f;
    bool _preserveAspect = false;
};

// The order must match the enumerators, since a name is tied to its value only by position: Tiled
// = 2 is the third entry.
template <>
inline constexpr auto kEnumNames<ImageType> = std::array<std::string_view, 4>{"Simple", "Sliced", "Tiled", "Filled"};
template <>
inline constexpr auto kEnumNames<FillMethod> =
    std::array<std::string_view, 5>{"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};

}  // namespace engine
