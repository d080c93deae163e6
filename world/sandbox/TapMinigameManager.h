#pragma once

#include "engine/content/AssetRef.h"
#include "flow/minigame/MinigameManager.h"
#include "world/interaction/Interaction.h"
#include "world/interaction/InteractionType.h"

#include <memory>

namespace game {

/// Test-scene glue: the smallest whole minigame, for fixture scenes until real minigames
/// ship. During gameplay the action button scores a minor award that extends the streak.
class TapMinigameManager : public MinigameManager {
public:
    game::Interaction* Tap() const { return _tap.get(); }

    void Awake() override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        MinigameManager::Fields(f);
        f("_interactionType", _interactionType);
    }

protected:
    void SubscribeToEvents() override {}
    void UnsubscribeToEvents() override {}
    void EnterGameplay() override;
    void ExitGameplay() override;

private:
    void Scored();

    engine::AssetRef<InteractionType> _interactionType;
    std::unique_ptr<game::Interaction> _tap;
};

}  // namespace game
