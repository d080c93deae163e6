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
    /// Its price; none for the base.
    virtual const game::Cost* Cost() const { return nullptr; }

    const std::string& DisplayName() const { return _displayName; }
    const std::string& ID() const { return _id; }
    const std::string& DevID() const { return _devId; }
    const std::string& ProdID() const { return _prodId; }
    game::CurrencyType CurrencyType() const { return _currencyType; }
    game::PriceTier PriceTier() const { return _priceTier; }
    BoolGameFlag* UnlockedFlag() const { return _unlockedFlag.Get(); }

    bool Owned() const { return _owned; }
    const std::shared_ptr<game::CustomizationObjectData>& CustomizationObjectData() const { return _record; }

    /// Behind an unlock flag that is still false.
    bool Locked() const;
    /// Attaches the saved record and takes its ownership.
    void Bind(std::shared_ptr<game::CustomizationObjectData> record);
    /// Owned, on the entry and on its record.
    void Purchase();

    /// The id on the game server's current environment: DevID on DEVELOPMENT, ProdID on
    /// PRODUCTION, the catalogue id when no server client runs.
    const std::string& GetID() const;
    /// Stores the id of one environment.
    void SetID(Env environment, const std::string& id);

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("DisplayName", _displayName);
        f("ID", _id);
        f("DevID", _devId);
        f("ProdID", _prodId);
        f("CurrencyType", _currencyType);
        f("PriceTier", _priceTier);
        f("UnlockedFlag", _unlockedFlag);
    }

private:
    std::string _displayName;
    std::string _id;
    std::string _devId;
    std::string _prodId;
    game::CurrencyType _currencyType = game::CurrencyType::Free;
    game::PriceTier _priceTier = game::PriceTier::TierOne;
    engine::AssetRef<BoolGameFlag> _unlockedFlag;

    bool _owned = false;
    std::shared_ptr<game::CustomizationObjectData> _record;
};

}  // namespace game
