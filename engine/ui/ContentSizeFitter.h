#pragma once

#include "engine/core/Component.h"
#include "engine/serialization/EnumNames.h"
#include "engine/ui/ILayoutController.h"

#include <array>
#include <string_view>

namespace engine {

class RectTransform;

/// Sizes its own rectangle to what its layout elements ask (a layout group's children, a
/// text's length), per axis, keeping its anchors.
class ContentSizeFitter final : public Component, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit() const { return _horizontalFit; }
    void SetHorizontalFit(FitMode mode);
    FitMode verticalFit() const { return _verticalFit; }
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    /// Lays out once with this fitter on, rebuilding `root`'s layout, and leaves the fitter off,
    /// for lists sized at bind time that should not refit every frame.
    void FitOnce(RectTransform* root);

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_horizontalFit", _horizontalFit);
        f("_verticalFit", _verticalFit);
    }

private:
    void Fit(int axis);
    void SetDirty();

    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

template <>
inline constexpr auto kEnumNames<ContentSizeFitter::FitMode> =
    std::array<std::string_view, 3>{"Unconstrained", "MinSize", "PreferredSize"};

}  // namespace engine
