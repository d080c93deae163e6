#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/singletons/Singleton.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/episode/EpisodeData.h"
#include "flow/ui/ViewConfig.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

class SceneInfo;

/// The episode mode ("record an episode"): three unlocked minigames picked at random and then
/// one unlocked punishment, round after round, each opened by a spin of a reel of scene names.
/// Starting one drains a camera battery that is charged again some hours later (8, 6, 4 or 2
/// by the highest battery flag set; at once with none); the recharge instant is its only
/// saved state. Lives under the persistent game root, so it carries an episode through the
/// four scene loads.
class EpisodeManager : public Singleton<EpisodeManager> {
public:
    /// The saved state of the mode, in a header of its own so the save does not include this.
    using Data = EpisodeData;

    static constexpr int kRounds = 4;
    static constexpr int kPunishmentRound = 3;
    /// Three minigames, a punishment, and room on the reel for the target to land at position
    /// 3 or later but never last.
    static constexpr size_t kMinimumCandidates = 5;

    /// Raised by TallyScores: the episode results view counts the finished round in.
    engine::Event<> TallyScore;
    /// Raised when the four scenes of a new episode have been picked.
    engine::Event<> EpisodeSet;
    /// Raised whenever the mode is left.
    engine::AuthoredEvent<> EpisodeFinish;
    /// Raised after the punishment round, just before the mode is left.
    engine::AuthoredEvent<> EpisodeComplete;

    /// True while an episode is being recorded.
    bool EpisodeMode() const { return _episodeMode; }
    /// Round index: 0 to 2 the minigames, 3 the punishment.
    int Round() const { return _currentIndex; }
    std::array<SceneInfo*, 3> EpisodeMinigames() const;
    SceneInfo* EpisodePunishment() const;
    std::vector<SceneInfo*> Minigames() const;
    std::vector<SceneInfo*> Punishments() const;
    /// The reel's labels, one per candidate, in the order of the last spin's reel.
    std::vector<engine::Text*> GameNames() const;
    engine::Text* NextGameLabel() const { return _nextGameLabel.Get(); }
    bool Spun() const { return _spun; }

    /// Takes the saved record; a record never set takes now plus the battery's lifespan.
    void Bind(std::shared_ptr<Data> data);
    /// The bound record, or null before Bind.
    Data* Current() const { return _current.get(); }

    /// Drains the battery, picks the four scenes and spins the first round. Refused (logged),
    /// changing nothing, unless three minigames and a punishment are eligible and the reel
    /// holds at least five candidates. The battery is not tested here.
    void StartEpisode();
    /// The next round's spin; after the punishment round, the end of the mode. Ignored while
    /// no episode runs.
    void LoadNext();
    /// Leaves the mode and loads the exit scene; the battery stays drained.
    void ExitEpisodeMode();
    /// Raises TallyScore.
    void TallyScores();
    /// Round 0, mode off; nothing else (for authored events).
    void Reset();

    /// The recharge instant := now plus the hours. Nothing before Bind.
    void SetTimer(int hours);
    /// Charged from now on. Nothing before Bind.
    void ResetBattery() { SetTimer(0); }
    /// Hours a drained battery takes to charge, by the highest battery flag set.
    int GetBatteryLifespan() const;
    /// The recharge instant minus now; below zero once charged (and before Bind).
    std::chrono::system_clock::duration TimeRemaining() const;

    /// The packed 64-bit form of a local time: bit 63 set, UTC ticks (100 ns since 0001-01-01)
    /// below. Time zones do not move it.
    static int64_t PackLocalTime(std::chrono::system_clock::time_point utc);
    static std::chrono::system_clock::time_point UnpackLocalTime(int64_t packed);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Singleton::Fields(f);
        f("EpisodeFinish", EpisodeFinish);
        f("EpisodeComplete", EpisodeComplete);
        f("Minigames", _minigameCandidates);
        f("Punishments", _punishmentCandidates);
        f("_viewConfig", _viewConfig);
        f("_tapToSpin", _tapToSpin);
        f("_roundText", _roundText);
        f("_gameLabelTemplate", _gameLabelTemplate);
        f("_gameNameContainer", _gameNameContainer);
        f("_exitSceneInfo", _exitSceneInfo);
        f("CameraBattery", _cameraBattery);
        f("CameraBatteryLvl1", _cameraBatteryLvl1);
        f("CameraBatteryLvl2", _cameraBatteryLvl2);
        f("CameraBatteryLvl3", _cameraBatteryLvl3);
    }
    template <class M>
    static void Methods(M& m) {
        Singleton::Methods(m);
        m("StartEpisode", &EpisodeManager::StartEpisode);
        m("LoadNext", &EpisodeManager::LoadNext);
        m("ExitEpisodeMode", &EpisodeManager::ExitEpisodeMode);
        m("Reset", &EpisodeManager::Reset);
        m("ResetBattery", &EpisodeManager::ResetBattery);
    }

private:
    /// Why an episode cannot start now; empty when it can.
    std::string EligibilityProblem() const;
    std::vector<SceneInfo*> EligibleMinigames() const;
    std::vector<SceneInfo*> EligiblePunishments() const;
    std::vector<SceneInfo*> AllCandidates() const;
    SceneInfo* RoundScene() const;
    void SetEpisode();
    void BuildListElements();
    void Spin();
    void SetGameNames();
    engine::Routine SpinRoutine();
    static bool TappedThisFrame();
    void FireEpisodeAnalytics(const std::string& interaction) const;
    std::vector<BoolGameFlag*> BatteryFlags() const;

    bool _episodeMode = false;
    int _currentIndex = 0;
    std::vector<engine::AssetRef<SceneInfo>> _minigameCandidates;
    std::vector<engine::AssetRef<SceneInfo>> _punishmentCandidates;
    std::array<engine::Ref<SceneInfo>, 3> _minigames;
    engine::Ref<SceneInfo> _punishment;
    engine::AssetRef<ViewConfig> _viewConfig;
    engine::Ref<engine::RectTransform> _tapToSpin;
    engine::Ref<engine::Text> _roundText;
    /// The prefab key of one reel label.
    std::string _gameLabelTemplate;
    engine::Ref<engine::RectTransform> _gameNameContainer;
    engine::AssetRef<SceneInfo> _exitSceneInfo;
    std::vector<engine::Ref<engine::Text>> _gameNames;
    engine::Ref<engine::Text> _nextGameLabel;
    engine::AssetRef<BoolGameFlag> _cameraBattery;
    engine::AssetRef<BoolGameFlag> _cameraBatteryLvl1;
    engine::AssetRef<BoolGameFlag> _cameraBatteryLvl2;
    engine::AssetRef<BoolGameFlag> _cameraBatteryLvl3;
    bool _spun = false;
    std::shared_ptr<Data> _current;
    std::vector<engine::Subscription> _batterySubscriptions;
    engine::Routine _spinRoutine;
};

}  // namespace game
