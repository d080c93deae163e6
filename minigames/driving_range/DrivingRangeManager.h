#pragma once

#include "engine/events/Subscription.h"
#include "flow/kits/runner/RunnerSection.h"
#include "flow/kits/runner/RunnerSectionChain.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/scenes/SceneInfo.h"
#include "progression/rewards/DressThePart.h"

#include <string>
#include <vector>

namespace game {

class RunnerMovement;

/// The driving range run: the player runs up a track of range sections laid ahead and taken
/// away behind. Entering a section starts its golfers' swings; leaving it scores a little,
/// shouting at a golfer scores more and extends the streak, a stun costs points and the
/// streak. At the end the player's outfit is held against the range's outfit goal.
class DrivingRangeManager : public MinigameManager {
public:
    static constexpr int kTrackLength = 6;
    static constexpr float kRecycleDelay = 5.0f;

    const RunnerSectionChain& Track() const { return _track; }
    /// The player's runner mover, or null when the scene gave it none.
    RunnerMovement* Runner() const;

    /// Empties the track (pending recycles too) and lays six fresh sections.
    void InitialSpawn();
    /// One section drawn from the templates, at the front of the track.
    void SpawnSection();
    void ActivateSection(RunnerSection* section);
    /// The player left the section: a little score, and the section goes 5 s later.
    void ResetSection(RunnerSection* section);
    void OnStunned();

    /// The run framework's common lines, then the range's own: the intro, the section
    /// templates, the outfit goal and the player's runner mover.
    std::vector<std::string> ContentProblems(const SceneInfo* scene) const override;
    /// A scene that lacks something a run needs is refused: logged, and no run starts.
    void Start() override;

    template <class F>
    void Fields(F& f) {
        MinigameManager::Fields(f);
        f("_sectionPrefabs", _sectionPrefabs);
        f("_dressThePart", _dressThePart);
        f("_sectionOffset", _sectionOffset);
    }

protected:
    void HandleGameFlags() override;
    void SubscribeToEvents() override;
    void UnsubscribeToEvents() override;
    void Gameplay() override;
    void ExitGameplay() override {}
    void Intro() override;

private:
    std::vector<std::string> _sectionPrefabs;
    DressThePart _dressThePart;
    float _sectionOffset = 30.0f;

    RunnerSectionChain _track;
    bool _initalSpawn = false;
    engine::Subscription _activateSubscription;
    engine::Subscription _resetSubscription;
    engine::Subscription _stunnedSubscription;
};

}  // namespace game
