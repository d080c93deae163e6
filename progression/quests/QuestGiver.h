#pragma once

#include "core/flags/BoolGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"

#include <vector>

namespace game {

class Quest;

/// A trigger in a scene that hands out one quest to the player who walks in, once every
/// required flag is true. A giver whose quest is already active as its scene starts no longer
/// reacts.
class QuestGiver : public engine::Component {
public:
    /// Makes the quest active when every required flag is true (none required: at once).
    void GiveQuest();

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_quest", _quest);
        f("_requiredQuests", _requiredQuests);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("GiveQuest", &QuestGiver::GiveQuest);
    }

private:
    engine::AssetRef<Quest> _quest;
    std::vector<engine::AssetRef<BoolGameFlag>> _requiredQuests;
};

}  // namespace game
