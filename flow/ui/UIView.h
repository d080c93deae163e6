#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "flow/ui/ViewConfig.h"

#include <string>
#include <vector>

namespace game {

/// A screen: a view keyed by its ViewConfig in the registry, which it enters when created and
/// leaves when destroyed. The plain view is shown exactly while its object is active; every
/// view starts hidden.
class UIView : public engine::Component {
public:
    engine::Event<> OnVisible;
    engine::Event<> OnHidden;

    ViewConfig* GetViewConfig() const { return _config.Get(); }
    /// Finished showing and not started hiding.
    bool Ready() const { return _ready; }
    void SetReady(bool ready) { _ready = ready; }
    bool AutoTrackScreenName() const { return _autoTrackScreenName; }
    /// The page name of its page view; "general" stands for the current zone.
    const std::string& AnalyticsName() const { return _analyticsName; }

    /// The views that count as visible.
    static std::vector<UIView*> VisibleViews();
    static bool InVisibleViews(const UIView* view);

    virtual bool IsVisible() const;
    /// The creation step: joins the visible set, enters the registry, then hides itself (so an
    /// animated view runs its full hide).
    void Awake() override;
    virtual void Show();
    virtual void Hide();
    virtual void Fade() {}
    /// Starts the registry's transition to this view.
    virtual void SetView();
    /// Whether the registry's current view is this view's config.
    virtual bool Active() const;

    void OnVisibleEvent() { OnVisible.Raise(); }
    void OnHiddenEvent() { OnHidden.Raise(); }

    void OnDestroy() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_config", _config);
        f("_debug", _debug);
        f("autoTrackScreenName", _autoTrackScreenName);
        f("analyticsName", _analyticsName);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Show", &UIView::Show);
        m("Hide", &UIView::Hide);
        m("Fade", &UIView::Fade);
        m("SetView", &UIView::SetView);
    }

protected:
    static void JoinVisibleViews(UIView* view);
    static void LeaveVisibleViews(const UIView* view);
    bool DebugLog() const { return _debug; }

private:
    static inline std::vector<engine::Ref<UIView>> _visibleViews;

    engine::AssetRef<ViewConfig> _config;
    bool _debug = false;
    bool _ready = false;
    bool _autoTrackScreenName = false;
    std::string _analyticsName;
};

}  // namespace game
