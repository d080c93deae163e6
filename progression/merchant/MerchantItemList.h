#pragma once

#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "progression/merchant/MerchantItem.h"

#include <vector>

namespace game {

/// The goods of a merchant, in the order the shop lists them.
class MerchantItemList : public engine::Asset {
public:
    std::vector<engine::AssetRef<MerchantItem>> Items;

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("Items", Items);
    }
};

}  // namespace game
