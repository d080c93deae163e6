#pragma once

#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"

#include <vector>

namespace game {

/// The key of one screen in the registry, and how a transition opens it: modal screens hide
/// nothing, close-to-hide screens survive transitions, and companions open with it.
class ViewConfig : public engine::Asset {
public:
    bool IsModal() const { return _isModal; }
    void SetIsModal(bool modal) { _isModal = modal; }
    /// Read by nothing; kept for content.
    bool IsAdditive() const { return _isAdditiveView; }
    bool CloseToHide() const { return _closeToHide; }
    void SetCloseToHide(bool closeToHide) { _closeToHide = closeToHide; }
    /// Shown together with this view by a transition.
    const std::vector<engine::AssetRef<ViewConfig>>& AdditionalViews() const { return _additionalViews; }
    /// Shown faded together with this view by a transition.
    const std::vector<engine::AssetRef<ViewConfig>>& FadedViews() const { return _fadedViews; }

    bool ListsAdditional(const ViewConfig* config) const;
    bool ListsFaded(const ViewConfig* config) const;

    /// Starts the registry's transition to this view (authored buttons).
    void ShowView();
    /// Hides this view through the registry (authored buttons).
    void HideView();

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("IsModal", _isModal);
        f("_isAdditiveView", _isAdditiveView);
        f("CloseToHide", _closeToHide);
        f("AdditionalViews", _additionalViews);
        f("FadedViews", _fadedViews);
    }
    template <class M>
    static void Methods(M& m) {
        Asset::Methods(m);
        m("ShowView", &ViewConfig::ShowView);
        m("HideView", &ViewConfig::HideView);
    }

private:
    bool _isModal = false;
    bool _isAdditiveView = false;
    bool _closeToHide = false;
    std::vector<engine::AssetRef<ViewConfig>> _additionalViews;
    std::vector<engine::AssetRef<ViewConfig>> _fadedViews;
};

}  // namespace game
