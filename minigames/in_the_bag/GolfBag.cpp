/*
 * Links a shopper's bag in the world to the clubs overlay. Action checks that the overlay is free,
 * that a club is in supply and that the cooldown is over, then holds the player and opens the
 * overlay. SetData must follow each opening, as it lets the player go, starts the cooldown and
 * stores the clubs.
 */
#include "minigames/in_the_bag/GolfBag.h"

#include "core/game/PlayerTag.h"
#include "engine/core/Find.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "minigames/in_the_bag/GolfClub.h"
#include "minigames/in_the_bag/InTheBagClubController.h"
#include "world/character/Movement.h"
#include "world/resources/Resource.h"

namespace game {

ENGINE_COMPONENT(GolfBag);

void GolfBag::Start() { _player = engine::FindObjectOfType<game::Player>(); }

void GolfBag::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(kPlayerTag)) AddInteraction();
}

void GolfBag::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag(kPlayerTag)) RemoveInteraction();
}

void GolfBag::Action() {
    InTheBagClubController* overlay = InTheBagClubController::Instance.Get();
    // A second opening would take the open one's bag and lose what it holds.
    if (!overlay || overlay->IsOpen()) return;
    Resource* clubs = Resource::Active();
    // The supply is checked before the cooldown, so an empty one pings even while the bag is
    // cooling down.
    if (!clubs || !clubs->HasEnough(1)) {
        if (clubs) clubs->Ping();
        return;
    }
    if (OnCooldown()) return;
    HoldPlayer(true);
    overlay->Show(this);
}

void GolfBag::SetData(const std::vector<GolfClub*>& clubs) {
    HoldPlayer(false);
    _placedClubs.clear();
    StartCooldown();
    for (GolfClub* club : clubs) {
        GolfClubData data;
        // The position is local to the club's parent, so it only fits again under the same parent.
        data.Position = club->transform()->localPosition();
        data.HeadIndex = club->HeadIndex();
        data.InTheBag = club->InTheBag();
        data.HeadDirection = club->HeadDirection();
        _placedClubs.push_back(data);
    }
    // Each club passed in counts, whatever its InTheBag flag says.
    _clubsInBag = static_cast<int>(clubs.size());
    SetClubs();
}

void GolfBag::SetClubs() {
    for (size_t i = 0; i < _golfClubs.size(); ++i) {
        // With 3 clubs held, pictures 0 to 2 show; more clubs than pictures simply shows them all.
        if (engine::GameObject* club = _golfClubs[i].Get()) club->SetActive(static_cast<int>(i) < _clubsInBag);
    }
}

void GolfBag::Reset() {
    _clubsInBag = 0;
    for (const auto& ref : _golfClubs) {
        if (engine::GameObject* club = ref.Get()) club->SetActive(false);
    }
    _placedClubs.clear();
}

void GolfBag::HoldPlayer(bool hold) const {
    game::Player* player = _player.Get();
    Movement* movement = player ? player->GetMovement() : nullptr;
    if (movement) movement->Pause(hold);
}

}  // namespace game
