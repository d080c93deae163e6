/*
 * Keeps a static table from config to live view and runs screen changes over it. A transition is a
 * routine: it hides what the target does not share, waits, shows the target and its companions,
 * and last moves the current view into the previous one. Views report back through OnHidden, which
 * takes their config off the hiding list. That list stops HideView from hiding a non-modal view
 * twice, so showing or fading a view must take its config off again.
 */
#include "flow/ui/UIManager.h"

#include "core/analytics/AnalyticsEvent.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/AnalyticsParam.h"
#include "core/save/GamePersistence.h"
#include "engine/Log.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"
#include "flow/scenes/SceneInfo.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "flow/ui/UIView.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(UIManager);

namespace {

// A fixed wait, not tied to OnHidden: a view whose exit takes longer is still going out when the
// target comes in.
constexpr double kHideSeconds = 0.15;

std::string NameOf(const ViewConfig* config) { return config ? config->name() : std::string("none"); }

}  // namespace

// --- registry ---

void UIManager::Prune() {
    std::erase_if(_uiViews, [](const RegisteredEntry& e) { return e.config.IsNull() || e.view.IsNull(); });
}

void UIManager::RegisterView(ViewConfig* config, UIView* view) {
    if (!view) return;
    if (!config) {
        engine::Log::Error("The view '{}' has no config and cannot be registered", view->gameObject()->Path());
        return;
    }
    Prune();
    // One entry per config: a second view under the same config takes over the entry and its place
    // in registry order.
    auto entry = std::find_if(_uiViews.begin(), _uiViews.end(), [&](const auto& e) { return e.config == config; });
    if (entry == _uiViews.end()) entry = _uiViews.insert(_uiViews.end(), RegisteredEntry{config, nullptr, {}});
    entry->view = view;
    // Every registered view reports hidden to the manager, so it can be hidden again later.
    engine::Ref<ViewConfig> key = config;
    // The manager is looked up when the event is raised, since the table is static and a view can
    // register while there is no manager.
    entry->hidden = view->OnHidden.Subscribe(view, [key] {
        if (UIManager* manager = Instance.Get()) manager->Forget(key.Get());
    });
}

void UIManager::UnregisterView(const ViewConfig* config) {
    std::erase_if(_uiViews, [&](const RegisteredEntry& e) { return e.config.IsNull() || e.config == config; });
}

UIView* UIManager::RegisteredView(const ViewConfig* config) {
    if (!config) return nullptr;
    for (const auto& e : _uiViews) {
        if (e.config == config) return e.view.Get();
    }
    return nullptr;
}

std::vector<ViewConfig*> UIManager::RegisteredConfigs() {
    // Returned as a copy, so a caller can hide views while walking it even if a handler changes
    // the registry.
    std::vector<ViewConfig*> out;
    for (const auto& e : _uiViews) {
        if (e.view && e.config) out.push_back(e.config.Get());
    }
    return out;
}

UIView* UIManager::Registered(const ViewConfig* config, const char* query) const {
    UIView* view = RegisteredView(config);
    if (!view) engine::Log::Error("{}: no view is registered for '{}'", query, NameOf(config));
    return view;
}

// --- state ---

std::vector<UIView*> UIManager::ActiveViews() const {
    std::vector<UIView*> out;
    for (const auto& ref : _activeViews) {
        if (UIView* view = ref.Get()) out.push_back(view);
    }
    return out;
}

std::vector<ViewConfig*> UIManager::HidingViewConfigs() const {
    std::vector<ViewConfig*> out;
    for (const auto& ref : _hidingViewConfigs) {
        if (ViewConfig* config = ref.Get()) out.push_back(config);
    }
    return out;
}

void UIManager::Forget(const ViewConfig* config) {
    std::erase_if(_hidingViewConfigs, [&](const auto& ref) { return ref.IsNull() || ref == config; });
}

bool UIManager::Hiding(const ViewConfig* config) const {
    return std::any_of(_hidingViewConfigs.begin(), _hidingViewConfigs.end(), [&](const auto& ref) { return ref == config; });
}

bool UIManager::LoadingScreenVisible() const {
    UIView* view = Registered(_loadingScreen.Get(), "LoadingScreenVisible");
    return view && view->IsVisible();
}

// --- transitions ---

void UIManager::TransitionView(ViewConfig* view, Callback callback) {
    StartRoutine(TransitionViewRoutine(view, std::move(callback)));
}

void UIManager::TransitionView(UIView* view, Callback callback) {
    TransitionView(view ? view->GetViewConfig() : nullptr, std::move(callback));
}

// The target is kept in a Ref and read again after the wait, because the config may be gone by
// then; in that case nothing is shown and the current view stays as it was.
engine::Routine UIManager::TransitionViewRoutine(ViewConfig* view, Callback callback) {
    engine::Ref<ViewConfig> target = view;
    if (!view) {
        engine::Log::Error("A view transition was asked for with no view");
        co_return;
    }
    // On the very first transition the current view becomes the target itself, so the comparison
    // at the end finds them equal and no previous view is recorded.
    if (!_currentView) _currentView = view;
    engine::Log::Info("TRANSITIONING FROM {} TO {}", NameOf(_currentView.Get()), view->name());
    // A modal target hides nothing and leaves the active list as it is, so the views beneath it
    // still count as active.
    if (view->IsModal()) {
        co_await engine::Wait::Frame();
    } else {
        HideActiveViews(view);
        co_await engine::Wait::Seconds(kHideSeconds);
        // Cleared only after HideActiveViews, which reads this list to find the views the target
        // shares. The shows below fill it again.
        _activeViews.clear();
    }
    view = target.Get();
    if (!view) co_return;
    ShowView(view);
    // Runs with the target told to show but its companions not yet, and while CurrentView still
    // names the screen being left.
    if (callback) callback();
    for (const auto& additional : view->AdditionalViews()) ShowView(additional.Get());
    for (const auto& faded : view->FadedViews()) FadeView(faded.Get());
    // A second transition to the screen already current (a conversation ending on the shop its
    // last line opened) keeps the screen before it, so going back still leaves that screen.
    if (_currentView.Get() != view) _previousView = _currentView;
    _currentView = view;
}

void UIManager::TransitionToPreviousView(bool logNewPageView) {
    if (!_previousView) {
        engine::Log::Error("TransitionToPreviousView: there is no previous view");
        return;
    }
    // Going back swaps the two: with B current and A previous, A becomes current and B previous,
    // so a second call returns to B.
    StartRoutine(TransitionViewRoutine(_previousView.Get(), {}));
    // The page parameters move to the zone even when no page view is sent.
    SetZonePageParams(AnalyticsManager::GetZoneName());
    if (logNewPageView) AnalyticsManager::TrackEvent(AnalyticsEvent::Pageview);
}

void UIManager::ShowView(ViewConfig* config) {
    UIView* view = RegisteredView(config);
    if (!view) {
        if (_debug) engine::Log::Info("View not found: {}", NameOf(config));
        return;
    }
    // Asked before Show, which may make the view visible: a view already up sends no second page
    // view.
    if (!view->IsVisible()) FireUIAnalytics(*view);
    Forget(config);  // shown again: a later HideView must hide it
    _activeViews.emplace_back(view);
    view->Show();
}

void UIManager::FadeView(ViewConfig* config) {
    UIView* view = RegisteredView(config);
    if (!view) {
        if (_debug) engine::Log::Info("View not found: {}", NameOf(config));
        return;
    }
    Forget(config);
    // A faded view joins the active list like a shown one, so a later transition that lists it can
    // keep it. Unlike ShowView, fading sends no page view.
    _activeViews.emplace_back(view);
    view->Fade();
}

// A view that ignores the call, as an animated one does when it is not visible, reports nothing
// back. Its config then stays listed until the view is shown or faded, or the next non-modal
// transition empties the list.
void UIManager::HideView(ViewConfig* config) {
    UIView* view = RegisteredView(config);
    if (!view) return;
    if (!Hiding(config)) {
        // Listed before the call, so a view that hides at once (a plain one) leaves the list.
        _hidingViewConfigs.emplace_back(config);
        view->Hide();
    } else if (config->IsModal()) {
        view->Hide();
    }
}

void UIManager::AddView(UIView* view) {
    if (view) ShowView(view->GetViewConfig());
}

void UIManager::RemoveView(UIView* view) {
    if (view) HideView(view->GetViewConfig());
}

std::vector<ViewConfig*> UIManager::HideActiveViews(ViewConfig* keep) {
    // Emptied first, so a view still on its way out from an earlier call is told to hide again.
    _hidingViewConfigs.clear();
    std::vector<ViewConfig*> shared;
    if (keep) {
        for (UIView* view : ActiveViews()) {
            ViewConfig* config = view->GetViewConfig();
            // Only views on the active list can be shared. With A and B active and a target that
            // lists A as additional, A stays and B is hidden; a visible companion missing from the
            // active list is hidden too.
            if (config == keep || keep->ListsAdditional(config) || keep->ListsFaded(config)) shared.push_back(config);
        }
    }
    for (ViewConfig* config : RegisteredConfigs()) {
        UIView* view = RegisteredView(config);
        bool isShared = std::find(shared.begin(), shared.end(), config) != shared.end();
        // A view marked CloseToHide survives transitions; it goes only through a direct HideView
        // or its own Hide.
        if (view && view->IsVisible() && !isShared && !config->CloseToHide()) HideView(config);
    }
    return HidingViewConfigs();
}

bool UIManager::ViewIsVisible(ViewConfig* config) const {
    UIView* view = Registered(config, "ViewIsVisible");
    return view && view->IsVisible();
}

bool UIManager::ViewIsActive(ViewConfig* config) const {
    UIView* view = Registered(config, "ViewIsActive");
    // HideView does not take a view off this list, so one hidden since the last non-modal
    // transition still counts as active.
    return view && std::any_of(_activeViews.begin(), _activeViews.end(), [&](const auto& ref) { return ref == view; });
}

// --- default screens ---

ViewConfig* UIManager::GetDefaultView(SceneType kind) const {
    switch (kind) {
        case SceneType::Minigame:
        case SceneType::Punishment: return _miniGameUiConfig.Get();
        case SceneType::UI: return _uiConfig.Get();
        // Every kind not named above gets the zone screen.
        default: return _zoneUiConfig.Get();
    }
}

bool UIManager::IntroSeen() const {
    BoolGameFlag* flag = _introSeen.Get();
    // A flag that is not assigned reads as not seen, which keeps the default screens closed.
    return flag && flag->Value();
}

SceneInfo* UIManager::CurrentSceneInfo() const {
    SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get();
    return scenes ? scenes->CurrentSceneInfo() : nullptr;
}

void UIManager::SetDefaultView(SceneType kind) {
    if (!IntroSeen()) return;
    TransitionView(GetDefaultView(kind));
}

void UIManager::SetDefaultView() {
    SceneInfo* current = CurrentSceneInfo();
    if (!IntroSeen() || !current) return;
    SetDefaultView(current->SceneType());
}

UIView* UIManager::ShowLoadingScreen() {
    UIView* view = Registered(_loadingScreen.Get(), "ShowLoadingScreen");
    // Only starts the transition: the view is returned before the wait is over, so it may not be
    // visible yet.
    if (view) TransitionView(_loadingScreen.Get());
    return view;
}

void UIManager::ShowDictionary() const {
    for (ViewConfig* config : RegisteredConfigs()) {
        UIView* view = RegisteredView(config);
        engine::Log::Info("{} : {}", config->name(), view ? view->gameObject()->Path() : std::string("none"));
    }
}

// --- lifecycle ---

void UIManager::Start() { StartRoutine(StartUp()); }

engine::Routine UIManager::StartUp() {
    _debug = false;
    co_await engine::Wait::Frame();
    // The default screen hangs on a saved flag, and an unread one reads false: a game started
    // straight in a scene waits for the save before it gives up on the screen.
    co_await engine::Wait::Until(
        [this] { return IntroSeen() || !GamePersistence::Instance || GamePersistence::Instance->Bound(); });
    // The flag is checked again inside, so a wait that ended because the save was bound opens
    // nothing if the intro is still unseen.
    SetDefaultView();
}

void UIManager::Update() {
    engine::Camera* main = engine::Camera::main();
    engine::Camera* ui = _uiCamera.Get();
    // Any way of drawing the UI camera over the main one serves; here it keeps the main pose.
    if (main && ui && main != ui) ui->transform()->SetPositionAndRotation(main->transform()->position(), main->transform()->rotation());
}

void UIManager::SetZonePageParams(const std::string& zone) {
    using P = AnalyticsParam;
    AnalyticsManager::UpdateParam(P::ContentTitle, zone);
    AnalyticsManager::UpdateParam(P::PageName, zone);
    AnalyticsManager::UpdateParam(P::Zone, zone);
    AnalyticsManager::UpdateParam(P::ContentType, "zone");
    AnalyticsManager::UpdateParam(P::Section, zone);
}

void UIManager::FireUIAnalytics(const UIView& view) const {
    using P = AnalyticsParam;
    const std::string& page = view.AnalyticsName();
    // A view reports only if it opts in and has a page name.
    if (!view.AutoTrackScreenName() || page.empty()) return;
    const std::string zone = AnalyticsManager::GetZoneName();
    // In a zone "forest", a view named "shop" sends "shop" as page, title, type and section with
    // "forest" as zone. A view named "general" sends "forest" for all of them but the type, which
    // is "zone".
    if (page == "general") {
        SetZonePageParams(zone);
    } else {
        AnalyticsManager::UpdateParam(P::PageName, page);
        AnalyticsManager::UpdateParam(P::ContentTitle, page);
        AnalyticsManager::UpdateParam(P::ContentType, page);
        AnalyticsManager::UpdateParam(P::Section, page);
        AnalyticsManager::UpdateParam(P::Zone, zone);
    }
    AnalyticsManager::TrackEvent(AnalyticsEvent::Pageview);
}

}  // namespace game
