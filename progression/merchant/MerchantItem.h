#pragma once

#include "core/flags/BoolGameFlag.h"
#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "progression/currency/Cost.h"
#include "progression/rewards/Reward.h"

#include <string>

namespace game {

/// One entry of the merchant's shop: what it grants, its price, and the flag that keeps it
/// locked while false.
class MerchantItem : public engine::Asset {
public:
    const std::string& Title() const { return _title; }
    const std::string& Description() const { return _description; }
    game::Reward* Item() const { return _item.Get(); }
    const game::Cost& Cost() const { return _cost; }
    /// May be none: the entry is then always unlocked.
    BoolGameFlag* Requirement() const { return _requirement.Get(); }
    /// No requirement, or it is true.
    bool Unlocked() const;

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("Title", _title);
        f("Description", _description);
        f("Item", _item);
        f("Cost", _cost);
        f("Requirement", _requirement);
    }

private:
    std::string _title;
    std::string _description;
    engine::AssetRef<game::Reward> _item;
    game::Cost _cost;
    engine::AssetRef<BoolGameFlag> _requirement;
};

}  // namespace game
