#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "progression/quests/Objective.h"

#include <vector>

namespace game {

class Quest;

/// Switches scene objects on, and raises its designer hooks, while the current world quest is
/// on a given objective: once the save is bound, and again whenever the objective's flag or
/// the quest changes. With DisableImmediately off, objects switched on stay on after the step
/// is passed until the scene is loaded again.
class QuestActiveComponent : public engine::Component {
public:
    engine::AuthoredEvent<> Active;
    engine::AuthoredEvent<> Inactive;

    bool WasActive() const { return _wasActive; }
    void CheckQuest();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Active", Active);
        f("Inactive", Inactive);
        f("TargetQuest", _targetQuest);
        f("QuestObjective", _questObjective);
        f("DisableImmediately", _disableImmediately);
        f("TargetObjects", _targetObjects);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("CheckQuest", &QuestActiveComponent::CheckQuest);
    }

private:
    engine::Routine WaitForSave();
    bool OnTargetStep() const;
    void ShowTargets(bool shown);

    engine::AssetRef<Quest> _targetQuest;
    Objective _questObjective;
    bool _wasActive = false;
    bool _disableImmediately = true;
    std::vector<engine::Ref<engine::GameObject>> _targetObjects;
    engine::Subscription _flagChanged;
    engine::Subscription _stepCompleted;
    engine::Subscription _questChanged;
};

}  // namespace game
