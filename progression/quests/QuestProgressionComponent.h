#pragma once

#include "core/flags/GameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "progression/quests/Objective.h"
#include "progression/quests/Quest.h"

namespace game {

/// Bumps one quest objective's flag while the quest is on the step that holds it, on request
/// of a tracker or of a designer hook (a pickup, a chest, a conversation).
class QuestProgressionComponent : public engine::Component {
public:
    game::Quest* Quest() const { return _quest.Get(); }
    const Objective& QuestObjective() const { return _questObjective; }

    /// The quest is active, has a current step, and one of that step's objectives has the
    /// same flag as this objective.
    bool CurrentlyOnQuest() const;
    /// While on the quest: OverrideFlag (else the objective's flag) rises by 1 when it counts,
    /// turns true when it is a bool flag; other kinds are left alone.
    void IncrementProgress();

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Quest", _quest);
        f("QuestObjective", _questObjective);
        f("OverrideFlag", _overrideFlag);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("IncrementProgress", &QuestProgressionComponent::IncrementProgress);
    }

private:
    engine::AssetRef<game::Quest> _quest;
    Objective _questObjective;
    engine::AssetRef<GameFlag> _overrideFlag;
};

/// The shared test of the scene components: the quest is among the manager's active quests,
/// has a current step, and that step holds an objective on the same flag (the same asset).
bool IsOnObjective(const Quest* quest, const Objective& objective);

}  // namespace game
