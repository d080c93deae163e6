#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/server/Env.h"
#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "progression/currency/Cost.h"
#include "progression/customization/CurrencyType.h"
#include "progression/customization/CustomizationObjectData.h"
#include "progression/customization/PriceTier.h"

#include <memory>
#include <string>

namespace game {

/// A catalogue entry of the character customization: the base of items and options. Besides
/// its catalogue id it carries its id on each game-server environment. Owning it (bound to a
/// saved record) and unlocking it (its flag) are separate things.
class CustomizationObject : public engine::Asset {
public:
    /// The entry's slot picture (a sprite id).
    virtual const std::string& SlotIcon() const { return _slotIcon; }
    /// Its price; none for the base.
    virtual const game::Cost* Cost() const { return nullptr; }
    /// Whether the entry has a price that can be paid: options, and slots that price nothing
    /// for the entry's tier, have none.
    bool HasPrice() const {
        const game::Cost* cost = Cost();
        return cost && cost->IsValid();
    }

    const std::string& DisplayName() const { return _displayName; }
    const std::string& ItemThumbnail() const { return _itemThumbnail; }
    /// The catalogue id, which saved looks and ownership records refer to.
    const std::string& ID() const { return _id; }
    const std::string& DevID() const { return _devId; }
    const std::string& ProdID() const { return _prodId; }
    game::CurrencyType CurrencyType() const { return _currencyType; }
    bool AllowRandom() const { return _allowRandom; }
    game::PriceTier PriceTier() const { return _priceTier; }
    BoolGameFlag* UnlockedFlag() const { return _unlockedFlag.Get(); }

    bool Owned() const { return _owned; }
    const std::shared_ptr<game::CustomizationObjectData>& CustomizationObjectData() const { return _record; }

    /// Behind an unlock flag that is still false.
    bool Locked() const;
    /// Free and Hidden entries show no price.
    bool HideCost() const;
    /// Attaches the saved record and takes its ownership.
    void Bind(std::shared_ptr<game::CustomizationObjectData> record);
    /// Sets the unlock flag true; ownership is untouched.
    void Unlock();
    /// Owned, on the entry and on its record.
    void Purchase();
    /// Binds a fresh record made from the entry itself.
    void Reset();
    /// A new record for the entry: owned when Free, else as the entry is now.
    std::shared_ptr<game::CustomizationObjectData> MakeRecord() const;

    /// The id on the game server's current environment: DevID on DEVELOPMENT, ProdID on
    /// PRODUCTION (even when empty), the catalogue id when no server client runs.
    const std::string& GetID() const;
    /// Stores the id of one environment.
    void SetID(Env environment, const std::string& id);

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("SlotIcon", _slotIcon);
        f("DisplayName", _displayName);
        f("ItemThumbnail", _itemThumbnail);
        f("ID", _id);
        f("DevID", _devId);
        f("ProdID", _prodId);
        f("CurrencyType", _currencyType);
        f("AllowRandom", _allowRandom);
        f("PriceTier", _priceTier);
        f("UnlockedFlag", _unlockedFlag);
    }

private:
    std::string _slotIcon;
    std::string _displayName;
    std::string _itemThumbnail;
    std::string _id;
    std::string _devId;
    std::string _prodId;
    game::CurrencyType _currencyType = game::CurrencyType::Free;
    bool _allowRandom = true;
    game::PriceTier _priceTier = game::PriceTier::TierOne;
    engine::AssetRef<BoolGameFlag> _unlockedFlag;

    bool _owned = false;
    std::shared_ptr<game::CustomizationObjectData> _record;
};

}  // namespace game
