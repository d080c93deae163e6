#pragma once

#include "engine/core/Component.h"
#include "engine/serialization/EnumNames.h"

#include <glm/glm.hpp>

#include <array>
#include <string_view>
#include <vector>

namespace engine {

class RectTransform;

/// How a canvas is placed: over the screen (both screen-space modes draw over the scene here)
/// or as a plane in the world seen through the main camera.
enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

/// The root of a UI tree. A screen-space canvas drives its own rectangle to cover the screen:
/// its world space is screen pixels (origin lower-left) and its own units are pixels divided
/// by the scale factor. With a reference resolution the factor follows the screen, blending
/// the width and height ratios in log space by matchWidthOrHeight (0 = width, 1 = height);
/// without one it is the authored scale factor. Canvases draw, and take hits, in sorting
/// order; at equal order the later one in the scene tree is on top, and screen-space canvases
/// are always above world-space ones. A canvas inside another one is part of it, unless it
/// overrides sorting: then it draws and takes hits in its own sorting order among the root
/// canvases (in its root's space, outside the masks above it).
class Canvas final : public Component {
public:
    RenderMode renderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    glm::vec2 referenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const glm::vec2& resolution);
    float matchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match);
    /// Screen pixels per canvas unit.
    float scaleFactor() const;
    /// The factor used when there is no reference resolution.
    void SetScaleFactor(float factor);

    bool isScreenSpace() const { return _renderMode != RenderMode::WorldSpace; }
    bool overrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool on) { _overrideSorting = on; }

    /// No other canvas above it.
    bool isRootCanvas() const;
    /// Drawn in a turn of its own: a root canvas, or a nested one that overrides sorting.
    bool drawsOnItsOwn() const { return _overrideSorting || isRootCanvas(); }
    /// The canvas at the top of its tree (itself when it is a root).
    const Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;

    /// Drives a screen-space canvas to the current screen (nothing for world space).
    void ApplyScreen();

    /// Live canvases, in the order they were enabled.
    static const std::vector<Canvas*>& Live();
    /// Live root canvases, bottom first (the order they draw and the reverse of hit order).
    static std::vector<Canvas*> RootsInDrawOrder();
    /// Brings every canvas up to date now: screen sizes, then pending layout.
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_renderMode", _renderMode);
        f("_sortingOrder", _sortingOrder);
        f("_overrideSorting", _overrideSorting);
        f("_referenceResolution", _referenceResolution);
        f("_matchWidthOrHeight", _matchWidthOrHeight);
        f("_scaleFactor", _scaleFactor);
    }

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    glm::vec2 _referenceResolution{0.0f};
    float _matchWidthOrHeight = 0.0f;
    float _scaleFactor = 1.0f;
};

template <>
inline constexpr auto kEnumNames<RenderMode> =
    std::array<std::string_view, 3>{"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"};

}  // namespace engine
