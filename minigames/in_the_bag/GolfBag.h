#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "minigames/in_the_bag/GolfClubData.h"
#include "world/character/Player.h"
#include "world/interaction/InteractionBehaviour.h"

#include <vector>

namespace game {

class GolfClub;

/// The golf bag on a shopper's back: the action button opens the clubs overlay on it (the
/// player stands still meanwhile), and it shows in the world as many clubs as it holds. It
/// keeps the clubs as they lay on the overlay for as long as its shopper lives.
class GolfBag : public InteractionBehaviour {
public:
    const std::vector<engine::Ref<engine::GameObject>>& GolfClubs() const { return _golfClubs; }
    const std::vector<GolfClubData>& PlacedClubs() const { return _placedClubs; }
    int ClubsInBag() const { return _clubsInBag; }

    /// Without a club in the supply, pings the meter; off cooldown and with no overlay open,
    /// holds the player and opens the overlay on this bag.
    void Action() override;
    /// The overlay closed on this bag with these clubs in it.
    void SetData(const std::vector<GolfClub*>& clubs);
    /// Shows as many world clubs as the bag holds.
    void SetClubs();
    /// Empty, for the shopper's new life.
    void Reset();
    /// The shopper noticed the player: the bag is no longer offered.
    void Disable() { RemoveInteraction(); }
    /// One frame of the cooldown, from the shopper's tick.
    void Tick() { HandleCooldown(); }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        InteractionBehaviour::Fields(f);
        f("GolfClubs", _golfClubs);
    }

private:
    void HoldPlayer(bool hold) const;

    std::vector<engine::Ref<engine::GameObject>> _golfClubs;
    std::vector<GolfClubData> _placedClubs;
    int _clubsInBag = 0;
    engine::Ref<game::Player> _player;
};

}  // namespace game
