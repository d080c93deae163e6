/*
 * Runs an episode as a chain of spins and scene loads, and keeps the camera battery's recharge
 * time. StartEpisode checks the candidates, drains the battery, picks the scenes and spins. The
 * spin fills the reel and starts a routine that waits for a tap, scrolls to the chosen name and
 * loads its scene. LoadNext then moves the round index on, and either spins again or ends the
 * mode. That index is shared by all these steps, so it must be set before a spin begins. The timer
 * has no effect until Bind has supplied a record.
 */
#include "flow/episode/EpisodeManager.h"

#include "core/analytics/AnalyticsEvent.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/AnalyticsParam.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/services/EngagementService.h"
#include "engine/tween/Tweening.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"
#include "flow/scenes/SceneInfo.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "flow/ui/UIManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

ENGINE_COMPONENT(EpisodeManager);

namespace {

using Clock = std::chrono::system_clock;

// This is the sign bit, so a packed time is negative and can't be mistaken for the 0 that means
// not set.
constexpr int64_t kLocalKindBit = int64_t{1} << 62 << 1;  // bit 63
constexpr int64_t kTicksMask = (int64_t{1} << 62) - 1;    // bits 0-61
/// Ticks (100 ns) from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr float kLabelGap = 96.0f;
constexpr double kBeforePromptSeconds = 2.0;
constexpr float kPromptScale = 1.2f;
constexpr float kPromptPulseSeconds = 0.3f;
constexpr int kPromptPulses = 50;
constexpr float kReelScrollSeconds = 1.0f;
constexpr double kAfterScrollSeconds = 1.5;

/// Sorted by a fresh uniform key per element.
std::vector<SceneInfo*> Shuffled(std::vector<SceneInfo*> scenes) {
    std::vector<std::pair<float, SceneInfo*>> keyed;
    keyed.reserve(scenes.size());
    // Each scene draws its key once, before the sort; drawing inside the comparison would give the
    // sort an inconsistent order.
    for (SceneInfo* scene : scenes) keyed.emplace_back(engine::Random::Value(), scene);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) scenes[i] = keyed[i].second;
    return scenes;
}

std::vector<SceneInfo*> Resolved(const std::vector<engine::AssetRef<SceneInfo>>& refs) {
    std::vector<SceneInfo*> out;
    for (const auto& ref : refs) {
        // References that resolve to nothing are left out, so the result can be shorter than the
        // authored list.
        if (SceneInfo* scene = ref.Get()) out.push_back(scene);
    }
    return out;
}

// Swapping keeps every scene on the reel: moving D to position 1 in A, B, C, D gives A, D, C, B. A
// scene not in the list, or a position past its end, changes nothing.
void SwapInto(std::vector<SceneInfo*>& scenes, SceneInfo* scene, size_t position) {
    auto it = std::find(scenes.begin(), scenes.end(), scene);
    if (it != scenes.end() && position < scenes.size()) std::iter_swap(it, scenes.begin() + static_cast<std::ptrdiff_t>(position));
}

}  // namespace

// --- the battery ---

int64_t EpisodeManager::PackLocalTime(Clock::time_point utc) {
    const int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(utc.time_since_epoch()).count() / 100;
    // The epoch shift comes before the mask: 1970-01-01 itself packs to kUnixEpochTicks with bit
    // 63 added.
    return ((ticks + kUnixEpochTicks) & kTicksMask) | kLocalKindBit;
}

Clock::time_point EpisodeManager::UnpackLocalTime(int64_t packed) {
    // The mask drops the marker bit before the epoch is taken off again, reversing PackLocalTime.
    const int64_t ticks = (packed & kTicksMask) - kUnixEpochTicks;
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ticks * 100)));
}

void EpisodeManager::Bind(std::shared_ptr<Data> data) {
    if (!data) {
        engine::Log::Error("The episode battery was bound to no record");
        return;
    }
    _current = std::move(data);
    // Only a record that was never set gets a timer here; a loaded instant stays, so time away
    // from the game counts toward the charge.
    if (_current->BatteryRechargeTimestamp == 0) SetTimer(GetBatteryLifespan());
}

void EpisodeManager::SetTimer(int hours) {
    if (!_current) return;  // the save binds the record; until then the battery has nothing to keep
    _current->BatteryRechargeTimestamp = PackLocalTime(engine::Clock::UtcNow() + std::chrono::hours(hours));
}

// Tested from the highest level down, so the first flag set decides: with the plain battery and
// level 1 both set, the answer is 6 hours.
int EpisodeManager::GetBatteryLifespan() const {
    auto on = [](const engine::AssetRef<BoolGameFlag>& flag) { return flag && flag->Value(); };
    if (on(_cameraBatteryLvl3)) return 2;
    if (on(_cameraBatteryLvl2)) return 4;
    if (on(_cameraBatteryLvl1)) return 6;
    if (on(_cameraBattery)) return 8;
    return 0;
}

Clock::duration EpisodeManager::TimeRemaining() const {
    // A negative time reads as charged, so callers need no separate case for an unbound record.
    if (!_current) return -std::chrono::seconds(1);
    return UnpackLocalTime(_current->BatteryRechargeTimestamp) - engine::Clock::UtcNow();
}

std::vector<BoolGameFlag*> EpisodeManager::BatteryFlags() const {
    std::vector<BoolGameFlag*> flags;
    for (const auto* ref : {&_cameraBattery, &_cameraBatteryLvl1, &_cameraBatteryLvl2, &_cameraBatteryLvl3}) {
        if (BoolGameFlag* flag = ref->Get()) flags.push_back(flag);
    }
    return flags;
}

void EpisodeManager::OnEnable() {
    // Old subscriptions go first, so enabling twice doesn't make one flag change reset the battery
    // twice.
    _batterySubscriptions.clear();
    for (BoolGameFlag* flag : BatteryFlags()) _batterySubscriptions.push_back(flag->Changed.Subscribe(this, [this] { ResetBattery(); }));
}

void EpisodeManager::OnDisable() { _batterySubscriptions.clear(); }

// --- picking an episode ---

void EpisodeManager::Start() { BuildListElements(); }

std::vector<SceneInfo*> EpisodeManager::Minigames() const { return Resolved(_minigameCandidates); }
std::vector<SceneInfo*> EpisodeManager::Punishments() const { return Resolved(_punishmentCandidates); }

std::vector<SceneInfo*> EpisodeManager::AllCandidates() const {
    std::vector<SceneInfo*> all = Minigames();
    for (SceneInfo* scene : Punishments()) all.push_back(scene);
    return all;
}

std::vector<SceneInfo*> EpisodeManager::EligibleMinigames() const {
    std::vector<SceneInfo*> out;
    for (SceneInfo* scene : Minigames()) {
        // A minigame without a requirement is open from the start; one with a requirement needs
        // its flag set.
        if (!scene->RequirementMet() || scene->RequirementMet()->Value()) out.push_back(scene);
    }
    return out;
}

std::vector<SceneInfo*> EpisodeManager::EligiblePunishments() const {
    std::vector<SceneInfo*> out;
    for (SceneInfo* scene : Punishments()) {
        // Unlike a minigame, a punishment without a requirement is never eligible.
        if (scene->RequirementMet() && scene->RequirementMet()->Value()) out.push_back(scene);
    }
    return out;
}

std::string EpisodeManager::EligibilityProblem() const {
    const size_t minigames = EligibleMinigames().size();
    const size_t punishments = EligiblePunishments().size();
    // The candidates include locked scenes, since these also fill the reel: three open minigames
    // and one open punishment still need a fifth scene of either kind.
    const size_t candidates = AllCandidates().size();
    if (minigames >= 3 && punishments >= 1 && candidates >= kMinimumCandidates) return {};
    return fmt::format("{} minigames and {} punishments are unlocked (3 and 1 needed) among {} candidates ({} needed)",
                       minigames, punishments, candidates, kMinimumCandidates);
}

SceneInfo* EpisodeManager::EpisodePunishment() const { return _punishment.Get(); }

std::array<SceneInfo*, 3> EpisodeManager::EpisodeMinigames() const {
    return {_minigames[0].Get(), _minigames[1].Get(), _minigames[2].Get()};
}

void EpisodeManager::StartEpisode() {
    // This check comes before any change, so a refused start leaves the battery and a running
    // episode as they were.
    if (std::string problem = EligibilityProblem(); !problem.empty()) {
        engine::Log::Error("An episode cannot start: {}", problem);
        return;
    }
    SetTimer(GetBatteryLifespan());
    SetEpisode();
    // Labels are normally built in Start; this tries again if that produced none.
    if (_gameNames.empty()) BuildListElements();
    _episodeMode = true;
    // Spin reads the index to choose the target and the round text, so it is reset first.
    _currentIndex = 0;
    Spin();
    FireEpisodeAnalytics("record episode start");
    engine::EngagementService::Instance().IncrementCustomAttribute("Record an Episode Mode Play Count");
}

void EpisodeManager::SetEpisode() {
    std::vector<SceneInfo*> minigames = Shuffled(EligibleMinigames());
    // Taking the front of a shuffled list avoids picking the same entry twice; slots without a
    // scene become null.
    for (size_t i = 0; i < _minigames.size(); ++i) _minigames[i] = i < minigames.size() ? minigames[i] : nullptr;
    std::vector<SceneInfo*> punishments = Shuffled(EligiblePunishments());
    _punishment = punishments.empty() ? nullptr : punishments.front();
    // Raised only after all the picks are stored, so listeners can read the whole episode.
    EpisodeSet.Raise();
}

void EpisodeManager::BuildListElements() {
    engine::RectTransform* container = _gameNameContainer.Get();
    if (!container || _gameLabelTemplate.empty()) return;
    for (size_t i = 0; i < AllCandidates().size(); ++i) {
        engine::GameObject* label = engine::ContentStore::Instance().Instantiate(_gameLabelTemplate, container->transform());
        engine::Text* text = label ? label->GetComponentInChildren<engine::Text>(true) : nullptr;
        // A label without a text component is not listed, so there can be fewer labels than
        // candidates.
        if (text) _gameNames.emplace_back(text);
    }
}

std::vector<engine::Text*> EpisodeManager::GameNames() const {
    std::vector<engine::Text*> out;
    for (const auto& ref : _gameNames) {
        if (engine::Text* text = ref.Get()) out.push_back(text);
    }
    return out;
}

// --- the rounds ---

SceneInfo* EpisodeManager::RoundScene() const {
    // Indices 0 to 2 pick a minigame; any other index gives the punishment.
    if (_currentIndex >= 0 && _currentIndex < kPunishmentRound) return _minigames[static_cast<size_t>(_currentIndex)].Get();
    return _punishment.Get();
}

void EpisodeManager::Spin() {
    // The last spin left the container scrolled sideways, and the new scroll is measured from 0.
    if (engine::RectTransform* container = _gameNameContainer.Get()) container->transform()->SetLocalPosition(glm::vec3(0.0f));
    SetGameNames();
    if (engine::RectTransform* prompt = _tapToSpin.Get()) prompt->gameObject()->SetActive(false);
    if (UIManager* ui = UIManager::Instance.Get()) ui->TransitionView(_viewConfig.Get());
    // A routine still waiting from an earlier spin would also react to the tap and load a scene a
    // second time.
    if (_spinRoutine.IsRunning()) StopRoutine(_spinRoutine);
    _spinRoutine = StartRoutine(SpinRoutine());
}

void EpisodeManager::SetGameNames() {
    std::vector<SceneInfo*> reel = Shuffled(AllCandidates());
    SceneInfo* target = RoundScene();
    // Last round's scene goes to position 1, the label placed at x = 0, so the reel starts where
    // it stopped. In round index 2 that is the minigame of index 1.
    if (_currentIndex > 0 && _currentIndex <= kPunishmentRound) SwapInto(reel, _minigames[static_cast<size_t>(_currentIndex - 1)].Get(), 1);
    const int count = static_cast<int>(reel.size());
    // Starting at 3 keeps the target away from position 1 and gives the reel some names to pass on
    // the way.
    const int position = engine::Random::Range(3, count - 1);
    SwapInto(reel, target, static_cast<size_t>(position));

    std::vector<engine::Text*> labels = GameNames();
    const size_t shown = std::min(labels.size(), reel.size());
    std::vector<float> widths(shown);
    for (size_t k = 0; k < shown; ++k) {
        labels[k]->SetText(reel[k]->DisplayName());
        labels[k]->gameObject()->SetName(reel[k]->DisplayName() + " Label");
        // Read after the text is set, because the spacing below is built from these widths.
        widths[k] = labels[k]->PreferredWidth();
    }
    auto place = [&](size_t k, float x) {
        if (auto* rect = labels[k]->gameObject()->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({x, 0.0f});
    };
    if (shown > 1) place(1, 0.0f);
    if (shown > 1) place(0, -(widths[1] / 2 + widths[0] / 2 + kLabelGap));
    float x = 0.0f;
    for (size_t k = 2; k < shown; ++k) {
        // Centres are half of each neighbour's width plus the gap apart. With widths 100, 200 and
        // 160, label 0 lands at -(100 + 50 + 96) = -246 and label 2 at 100 + 80 + 96 = 276.
        x += widths[k - 1] / 2 + widths[k] / 2 + kLabelGap;
        place(k, x);
    }
    // Null when the target has no label; the spin then skips the scroll but still loads the scene.
    _nextGameLabel = static_cast<size_t>(position) < shown ? labels[static_cast<size_t>(position)] : nullptr;
}

bool EpisodeManager::TappedThisFrame() {
    // While a finger is down the mouse is ignored, and only the end of the first touch counts as a
    // tap.
    if (engine::Input::touchCount() > 0) return engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended;
    return engine::Input::GetMouseButtonUp(0);
}

engine::Routine EpisodeManager::SpinRoutine() {
    if (engine::Text* round = _roundText.Get()) round->SetText(fmt::format("Round {}/4", _currentIndex + 1));
    _spun = false;
    // Without a UI manager there is no view to wait for, so the routine goes straight on.
    co_await engine::Wait::Until([this] {
        UIManager* ui = UIManager::Instance.Get();
        return !ui || ui->ViewIsVisible(_viewConfig.Get());
    });
    co_await engine::Wait::Seconds(kBeforePromptSeconds);
    engine::Ref<engine::RectTransform> prompt = _tapToSpin;
    if (engine::RectTransform* p = prompt.Get()) {
        p->gameObject()->SetActive(true);
        engine::Tweening::Scale(p->transform(), glm::vec3(kPromptScale), kPromptPulseSeconds)->SetLoops(kPromptPulses, engine::LoopType::Yoyo);
    }
    while (!_spun) {
        if (TappedThisFrame()) _spun = true;
        co_await engine::Wait::Frame();
    }
    // Fetched again because frames have passed since the prompt was shown and it may be gone.
    if (engine::RectTransform* p = prompt.Get()) {
        engine::Tweening::Kill(p->transform());
        p->gameObject()->SetActive(false);
    }
    engine::RectTransform* container = _gameNameContainer.Get();
    engine::Text* next = _nextGameLabel.Get();
    auto* nextRect = next ? next->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    // Moving the container by minus the label's x brings that label to the centre: a label at 276
    // needs the container at -276.
    if (container && nextRect)
        engine::Tweening::MoveLocalX(container->transform(), -nextRect->anchoredPosition().x, kReelScrollSeconds)->SetEase(engine::Ease::OutSine);
    // The scroll takes 1 second of these 1.5, which leaves half a second to read the name.
    co_await engine::Wait::Seconds(kAfterScrollSeconds);
    if (SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get()) scenes->LoadScene(RoundScene(), 0);
}

void EpisodeManager::LoadNext() {
    if (!_episodeMode) {
        engine::Log::Info("LoadNext ignored: no episode is being recorded");
        return;
    }
    // The index moves on before the test, which looks at the old value: leaving round 2 spins for
    // the punishment at 3, and leaving 3 ends the episode.
    const int old = _currentIndex++;
    if (old != kPunishmentRound) {
        Spin();
        return;
    }
    // Listeners here still see the mode on; it is cleared in the call that follows.
    EpisodeComplete.Invoke();
    ExitEpisodeMode();
}

void EpisodeManager::ExitEpisodeMode() {
    // State is cleared before the event, so listeners of EpisodeFinish see the mode already off.
    _currentIndex = 0;
    _episodeMode = false;
    EpisodeFinish.Invoke();
    SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get();
    // A missing exit scene is only logged; the mode is left all the same.
    if (!_exitSceneInfo) {
        engine::Log::Error("The episode mode was left with no exit scene to load");
    } else if (scenes) {
        scenes->LoadScene(_exitSceneInfo.Get(), 0);
    }
    FireEpisodeAnalytics("record episode complete");
}

void EpisodeManager::TallyScores() { TallyScore.Raise(); }

void EpisodeManager::Reset() {
    _currentIndex = 0;
    _episodeMode = false;
}

void EpisodeManager::FireEpisodeAnalytics(const std::string& interaction) const {
    using P = AnalyticsParam;
    const std::string zone = AnalyticsManager::GetZoneName();
    // The parameters are filled in before TrackEvent, so that they are in place when the event is
    // sent.
    AnalyticsManager::UpdateParam(P::Interaction, interaction);
    AnalyticsManager::UpdateParam(P::ContentTitle, "record an episode|" + zone);
    AnalyticsManager::UpdateParam(P::ContentType, zone);
    AnalyticsManager::UpdateParam(P::Zone, zone);
    AnalyticsManager::TrackEvent(AnalyticsEvent::Interaction);
}

}  // namespace game
