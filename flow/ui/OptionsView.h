#pragma once

#include "core/audio/SFXDefinition.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Button.h"
#include "flow/ui/UIView.h"
#include "flow/ui/widgets/ToggleButton.h"

#include <functional>
#include <string>

namespace game {

/// The options screen: the music and effects switches, the data reset, the legal pages, the
/// support mail and, behind a hidden sequence of taps, the developer panel.
class OptionsView : public engine::Component {
public:
    /// Taps on the hidden spot before the developer button shows.
    static constexpr int kDevModeShowTaps = 10;
    /// Taps on the developer button before developer mode switches on.
    static constexpr int kDevModeEnableTaps = 2;

    /// Opens the options screen.
    void ShowOptions();
    void OpenPrivacyPolicy();
    void OpenTerms();
    /// Opens the support mail, naming the stored player id in its body.
    void ContactSupport();
    /// The support mail's address.
    std::string SupportMailLink() const;
    void SetMusic(bool on);
    void SetSFX(bool on);

    /// A tap on the hidden spot: from the eleventh on, the developer button shows.
    void IncDevMode();
    /// A tap on the developer button: from the third on, developer mode and its panel.
    void EnableDevMode();
    void ClearDevMode();
    void UnlockContent();
    void CompleteCurrentQuest();
    void CompleteCurrentStep();
    /// Makes the last login yesterday, so the next bind deals a new day.
    void ResetDaily();

    int devModeShowCount() const { return _devModeShowCount; }
    int devModeEnableCount() const { return _devModeEnableCount; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_uiView", _uiView);
        f("_musicToggle", _musicToggle);
        f("_sfxToggle", _sfxToggle);
        f("_clearDataButton", _clearDataButton);
        f("_closeModalButton", _closeModalButton);
        f("_privacyPolicyButton", _privacyPolicyButton);
        f("_termsButton", _termsButton);
        f("_privacyPolicyUrl", _privacyPolicyUrl);
        f("_termsOfUseUrl", _termsOfUseUrl);
        f("_devOptions", _devOptions);
        f("_devModeButton", _devModeButton);
        f("_audioQueue", _audioQueue);
        f("_contactSupportButton", _contactSupportButton);
        f("_supportEmail", _supportEmail);
        f("_supportSubject", _supportSubject);
        f("_supportBody", _supportBody);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("ShowOptions", &OptionsView::ShowOptions);
        m("OpenTerms", &OptionsView::OpenTerms);
        m("ContactSupport", &OptionsView::ContactSupport);
        m("SetMusic", &OptionsView::SetMusic);
        m("SetSFX", &OptionsView::SetSFX);
        m("IncDevMode", &OptionsView::IncDevMode);
        m("EnableDevMode", &OptionsView::EnableDevMode);
        m("ClearDevMode", &OptionsView::ClearDevMode);
        m("UnlockContent", &OptionsView::UnlockContent);
        m("CompleteCurrentQuest", &OptionsView::CompleteCurrentQuest);
        m("CompleteCurrentStep", &OptionsView::CompleteCurrentStep);
        m("ResetDaily", &OptionsView::ResetDaily);
    }

private:
    engine::Routine StartUp();
    /// Shows the switches as the audio record has them, without calling back.
    void ShowSwitches();
    static void BindButton(engine::Button* button, const engine::Object* owner, std::function<void()> action);
    static void FireOptionsAnalytics(const std::string& interaction, const std::string& tag);
    static void Open(const std::string& address);

    engine::Ref<UIView> _uiView;
    engine::Ref<ToggleButton> _musicToggle;
    engine::Ref<ToggleButton> _sfxToggle;
    engine::Ref<engine::Button> _clearDataButton;
    engine::Ref<engine::Button> _closeModalButton;
    engine::Ref<engine::Button> _privacyPolicyButton;
    engine::Ref<engine::Button> _termsButton;
    std::string _privacyPolicyUrl = "http://www.prankels.example/privacy";
    std::string _termsOfUseUrl = "http://www.prankels.example/terms";
    int _devModeShowCount = 0;
    int _devModeEnableCount = 0;
    engine::Ref<engine::GameObject> _devOptions;
    engine::Ref<engine::GameObject> _devModeButton;
    engine::AssetRef<SFXDefinition> _audioQueue;
    engine::Ref<engine::Button> _contactSupportButton;
    std::string _supportEmail = "support@prankels.example";
    std::string _supportSubject = "Prankels support";
    std::string _supportBody = "Tell us what happened:";
    engine::Subscription _dataBound;
};

}  // namespace game
