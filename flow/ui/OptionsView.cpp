/*
 * Wires the options screen's controls to the managers that do the work. StartUp hides the
 * developer controls, waits a frame, then binds switches and buttons; ShowSwitches later refreshes
 * the switches from the AudioManager when the save is bound. Managers are looked up at each use,
 * so a missing one turns that action into a no-op or a logged error. Two tap counters, kept until
 * ClearDevMode, gate first the developer button and then the developer panel.
 */
#include "flow/ui/OptionsView.h"

#include "core/analytics/AnalyticsEvent.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/AnalyticsParam.h"
#include "core/audio/AudioManager.h"
#include "core/flags/FlagManager.h"
#include "core/game/GameManager.h"
#include "core/save/GamePersistence.h"
#include "core/server/GameServerDataController.h"
#include "engine/Log.h"
#include "engine/platform/Links.h"
#include "engine/platform/Preferences.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/util/Clock.h"
#include "engine/util/PercentEncoding.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "flow/ui/UIManager.h"
#include "progression/quests/Quest.h"
#include "progression/quests/QuestManager.h"

#include <chrono>

namespace game {

ENGINE_COMPONENT(OptionsView);

namespace {
// Flag that ResetDaily overwrites; it has to stay the name under which the login date is read, or
// the reset has no effect.
constexpr const char* kLastLoginFlag = "LastLogin";
}  // namespace

void OptionsView::Start() { StartRoutine(StartUp()); }

void OptionsView::OnEnable() {
    // The screen usually starts before the save is bound; the switches then follow the save.
    _dataBound = GamePersistence::DataBound.Subscribe(this, [this] { ShowSwitches(); });
}

void OptionsView::OnDisable() { _dataBound.Reset(); }

void OptionsView::ShowSwitches() {
    AudioManager* audio = AudioManager::Instance.Get();
    if (!audio) return;
    if (ToggleButton* music = _musicToggle.Get()) music->Bind(audio->MusicEnabled());
    if (ToggleButton* sfx = _sfxToggle.Get()) sfx->Bind(audio->SfxEnabled());
}

engine::Routine OptionsView::StartUp() {
    // Both are hidden before the wait, so the developer controls are not left visible for the
    // frame that follows.
    if (engine::GameObject* panel = _devOptions.Get()) panel->SetActive(false);
    if (engine::GameObject* button = _devModeButton.Get()) button->SetActive(false);
    co_await engine::Wait::Frame();
    if (AudioManager* audio = AudioManager::Instance.Get()) {
        // Unlike the binding in ShowSwitches, this one passes a handler, so a flip by the player
        // reaches SetMusic or SetSFX.
        if (ToggleButton* music = _musicToggle.Get())
            music->Bind(audio->MusicEnabled(), this, [this](bool on) { SetMusic(on); });
        if (ToggleButton* sfx = _sfxToggle.Get()) sfx->Bind(audio->SfxEnabled(), this, [this](bool on) { SetSFX(on); });
    }
    BindButton(_clearDataButton.Get(), this, [] {
        if (GamePersistence* persistence = GamePersistence::Instance.Get()) persistence->DeleteGameData();
    });
    BindButton(_closeModalButton.Get(), this, [] {
        if (UIManager* ui = UIManager::Instance.Get()) ui->TransitionToPreviousView(true);
    });
    BindButton(_privacyPolicyButton.Get(), this, [this] { OpenPrivacyPolicy(); });
    BindButton(_termsButton.Get(), this, [this] { OpenTerms(); });
    BindButton(_contactSupportButton.Get(), this, [this] { ContactSupport(); });
}

// Makes the action the button's sole click handler: earlier listeners are removed first, so
// binding twice does not run an action twice. That also drops listeners added elsewhere, so
// anything else that listens to these buttons has to be added afterwards. A button left unassigned
// is skipped.
void OptionsView::BindButton(engine::Button* button, const engine::Object* owner, std::function<void()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(owner, std::move(action));
}

// The parameters are written first because TrackEvent is given only the event's kind; tracking
// earlier would send it without this interaction's values. The section is the current zone's name,
// not the screen's.
void OptionsView::FireOptionsAnalytics(const std::string& interaction, const std::string& tag) {
    AnalyticsManager::UpdateParam(AnalyticsParam::Interaction, interaction);
    AnalyticsManager::UpdateParam(AnalyticsParam::Section, AnalyticsManager::GetZoneName());
    AnalyticsManager::UpdateParam(AnalyticsParam::ContentTitle, tag);
    AnalyticsManager::TrackEvent(AnalyticsEvent::Interaction);
}

void OptionsView::ShowOptions() {
    if (UIManager* ui = UIManager::Instance.Get()) ui->TransitionView(_uiView.Get());
    FireOptionsAnalytics("settings click", "settings");
}

// Applies the switch, then reports it: turning music off sends "settings change" with the title
// "settings|music off". The report goes out even when there is no AudioManager.
void OptionsView::SetMusic(bool on) {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->SetMusic(on);
    FireOptionsAnalytics("settings change", std::string("settings|") + (on ? "music on" : "music off"));
}

void OptionsView::SetSFX(bool on) {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->SetSFX(on);
    FireOptionsAnalytics("settings change", std::string("settings|") + (on ? "sound on" : "sound off"));
}

void OptionsView::Open(const std::string& address) { engine::Links::OpenURL(address); }

void OptionsView::OpenPrivacyPolicy() { Open(_privacyPolicyUrl); }

void OptionsView::OpenTerms() { Open(_termsOfUseUrl); }

std::string OptionsView::SupportMailLink() const {
    // Read at the moment of the tap: the id may have been stored since the screen opened.
    const std::string body = "Player: " + engine::Preferences::GetString(GameServerDataController::kPlayerIdKey) + " --- " + _supportBody;
    // Subject and body are encoded separately, after the body is put together; a raw "&" or "#" in
    // either would end that field early. With player id 42 and the default text, the body before
    // encoding is "Player: 42 --- Tell us what happened:".
    return "mailto:" + _supportEmail + "?subject=" + engine::PercentEncoding::Encode(_supportSubject) +
           "&body=" + engine::PercentEncoding::Encode(body);
}

void OptionsView::ContactSupport() { Open(SupportMailLink()); }

void OptionsView::IncDevMode() {
    // Counted before the comparison, so tap 10 still returns and tap 11 passes. The count keeps
    // rising, so each later tap passes too and plays the sound again, until ClearDevMode.
    if (++_devModeShowCount <= kDevModeShowTaps) return;
    if (engine::GameObject* button = _devModeButton.Get()) button->SetActive(true);
    if (AudioManager* audio = AudioManager::Instance.Get(); audio && _audioQueue) audio->PlaySound(_audioQueue.Get());
}

void OptionsView::EnableDevMode() {
    if (++_devModeEnableCount <= kDevModeEnableTaps) return;
    if (GameManager* game = GameManager::Instance.Get()) game->SetDevMode();
    if (engine::GameObject* panel = _devOptions.Get()) panel->SetActive(true);
}

// Only the counts restart; a button or panel already shown stays shown, and developer mode is not
// switched off.
void OptionsView::ClearDevMode() {
    _devModeShowCount = 0;
    _devModeEnableCount = 0;
}

void OptionsView::UnlockContent() {
    if (SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get()) scenes->UnlockContent();
}

void OptionsView::CompleteCurrentQuest() {
    QuestManager* quests = QuestManager::Instance.Get();
    // With no manager or no current world quest this does nothing. It finishes the whole quest,
    // while CompleteCurrentStep below asks only for its current step.
    if (Quest* quest = quests ? quests->CurrentWorldQuest() : nullptr) quest->Complete();
}

void OptionsView::CompleteCurrentStep() {
    QuestManager* quests = QuestManager::Instance.Get();
    if (Quest* quest = quests ? quests->CurrentWorldQuest() : nullptr) quest->CompleteStep();
}

void OptionsView::ResetDaily() {
    FlagManager* flags = FlagManager::Instance.Get();
    if (!flags) {
        engine::Log::Error("ResetDaily needs the FlagManager");
        return;
    }
    // Local time, because the stored value is a local calendar date: run at noon on a Tuesday,
    // this stores Monday's date.
    const auto yesterday = engine::Clock::LocalNow() - std::chrono::hours(24);
    flags->Set(kLastLoginFlag, engine::Clock::FormatLocalDate(yesterday));
}

}  // namespace game
