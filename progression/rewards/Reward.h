#pragma once

#include "engine/content/Asset.h"
#include "engine/events/Event.h"

#include <string>

namespace game {

/// Anything the game pays out. Claiming writes game flags and reports the claim to analytics;
/// the asset name names the reward in analytics and in saved chest records.
class Reward : public engine::Asset {
public:
    /// Raised when a claim should be announced by the unlock pop-up.
    static inline engine::Event<Reward*> Unlocked;

    /// The reward's picture (a sprite id) on reward chips and pop-ups.
    const std::string& Sprite() const { return _sprite; }
    bool ShowUnlock() const { return _showUnlock; }
    const std::string& Description() const { return _description; }

    /// Pays the reward at once; purchased is true only for the purchase button.
    virtual void Claim(bool purchased) = 0;
    /// Whether a claim now would grant anything: false for a one-time unlock already owned or
    /// a counter at its cap, so a shop never takes money for nothing.
    virtual bool CanBeGranted() const { return true; }
    /// Reports the claim (or, purchased, the merchant purchase) to analytics by asset name,
    /// once the analytics manager exists.
    virtual void FireClaimAnalytics(bool purchased);
    /// Raises Unlocked with this reward.
    void TriggerUnlock();

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("Sprite", _sprite);
        f("ShowUnlock", _showUnlock);
        f("Description", _description);
    }
    template <class M>
    static void Methods(M& m) {
        Asset::Methods(m);
        m("Claim", &Reward::Claim);
    }

private:
    std::string _sprite;
    bool _showUnlock = false;
    std::string _description;
};

}  // namespace game
