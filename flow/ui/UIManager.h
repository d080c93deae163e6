#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/singletons/PersistentSingleton.h"
#include "engine/camera/Camera.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "flow/scenes/SceneType.h"
#include "flow/ui/ViewConfig.h"

#include <functional>
#include <vector>

namespace game {

class SceneInfo;
class UIView;

/// The screen registry: maps each ViewConfig to its live view (the views enter themselves) and
/// runs screen changes. A transition hides the visible views, waits 0.15 s and shows the target
/// with its companions. It also opens the default screen of each scene kind once the intro has
/// been seen, opens the loading view, sends page views of tracked views, and keeps the UI
/// camera on the main camera. The second persistent root of the game; its views are its
/// children in authored content.
class UIManager : public PersistentSingleton<UIManager> {
public:
    using Callback = std::function<void()>;

    engine::Camera* UICamera() const { return _uiCamera.Get(); }
    ViewConfig* CurrentView() const { return _currentView.Get(); }
    ViewConfig* PreviousView() const { return _previousView.Get(); }
    /// Views shown since the last non-modal transition (a view may be listed twice).
    std::vector<UIView*> ActiveViews() const;
    /// Configs whose view was told to hide and has not reported hidden.
    std::vector<ViewConfig*> HidingViewConfigs() const;
    bool DebugEnabled() const { return _debug; }
    ViewConfig* LoadingScreen() const { return _loadingScreen.Get(); }
    bool LoadingScreenVisible() const;
    /// The scene manager's current scene.
    SceneInfo* CurrentSceneInfo() const;
    /// Until this flag is true, switching to a default screen does nothing.
    BoolGameFlag* IntroSeenFlag() const { return _introSeen.Get(); }

    void TransitionView(ViewConfig* view, Callback callback = {});
    void TransitionView(UIView* view, Callback callback = {});
    engine::Routine TransitionViewRoutine(ViewConfig* view, Callback callback);
    /// Back to the view before the last transition; with no previous view it logs and does
    /// nothing.
    void TransitionToPreviousView(bool logNewPageView);
    /// Shows one view over the others: no hiding, no wait.
    void ShowView(ViewConfig* config);
    void FadeView(ViewConfig* config);
    void HideView(ViewConfig* config);
    void AddView(UIView* view);
    void RemoveView(UIView* view);
    /// Hides every visible view but the kept one and its companions; returns the hiding list.
    std::vector<ViewConfig*> HideActiveViews(ViewConfig* keep);
    /// False, with a logged error, for a config no view is registered under.
    bool ViewIsVisible(ViewConfig* config) const;
    bool ViewIsActive(ViewConfig* config) const;
    ViewConfig* GetDefaultView(SceneType kind) const;
    /// Opens the default screen of the current scene's kind, once the intro has been seen.
    void SetDefaultView();
    void SetDefaultView(SceneType kind);
    /// Starts the transition to the loading view and returns that view.
    UIView* ShowLoadingScreen();
    void ToggleDebug() { _debug = !_debug; }
    /// Writes the registry to the log.
    void ShowDictionary() const;

    /// The registry. A view enters itself under its config when created (replacing the view
    /// registered there) and leaves when destroyed; it outlives scene loads with the manager.
    static void RegisterView(ViewConfig* config, UIView* view);
    static void UnregisterView(const ViewConfig* config);
    static UIView* RegisteredView(const ViewConfig* config);
    /// Registered configs, in registry order.
    static std::vector<ViewConfig*> RegisteredConfigs();

    void Start() override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        PersistentSingleton::Fields(f);
        f("uiCamera", _uiCamera);
        f("_miniGameUiConfig", _miniGameUiConfig);
        f("_zoneUiConfig", _zoneUiConfig);
        f("_uiConfig", _uiConfig);
        f("_loadingScreen", _loadingScreen);
        f("IntroSeen", _introSeen);
    }
    template <class M>
    static void Methods(M& m) {
        PersistentSingleton::Methods(m);
        m("TransitionToPreviousView", &UIManager::TransitionToPreviousView);
        m("SetDefaultView", static_cast<void (UIManager::*)()>(&UIManager::SetDefaultView));
        m("ToggleDebug", &UIManager::ToggleDebug);
        m("ShowDictionary", &UIManager::ShowDictionary);
    }

private:
    struct RegisteredEntry {
        engine::Ref<ViewConfig> config;
        engine::Ref<UIView> view;
        engine::Subscription hidden;
    };

    engine::Routine StartUp();
    bool IntroSeen() const;
    UIView* Registered(const ViewConfig* config, const char* query) const;
    void Forget(const ViewConfig* config);
    bool Hiding(const ViewConfig* config) const;
    void FireUIAnalytics(const UIView& view) const;
    static void SetZonePageParams(const std::string& zone);
    static void Prune();

    static inline std::vector<RegisteredEntry> _uiViews;

    engine::Ref<engine::Camera> _uiCamera;
    engine::AssetRef<ViewConfig> _miniGameUiConfig;
    engine::AssetRef<ViewConfig> _zoneUiConfig;
    engine::AssetRef<ViewConfig> _uiConfig;
    engine::AssetRef<ViewConfig> _loadingScreen;
    engine::AssetRef<BoolGameFlag> _introSeen;
    engine::Ref<ViewConfig> _currentView;
    engine::Ref<ViewConfig> _previousView;
    std::vector<engine::Ref<UIView>> _activeViews;
    std::vector<engine::Ref<ViewConfig>> _hidingViewConfigs;
    bool _debug = false;
};

}  // namespace game
