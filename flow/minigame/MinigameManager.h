#pragma once

#include "core/singletons/Singleton.h"
#include "engine/events/Event.h"

namespace game {

/// Abstract base of every minigame's run. The running manager is reachable as Instance; its
/// completion is announced through the static OnComplete.
///
/// Not built yet: the run machine, scoring, streak and the rest of the static events come with
/// the minigame run framework; this holds what the quest trackers and carry slots listen to.
class MinigameManager : public Singleton<MinigameManager> {
public:
    /// Raised when a run enters its completion state, before its end-of-run flags are written.
    static inline engine::Event<> OnComplete;

    int TotalScore() const { return _scoreTotal; }

protected:
    int _scoreTotal = 0;
};

}  // namespace game
