/*
 * Registers the asset that holds a shop's goods.
 */
#include "progression/merchant/MerchantItemList.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(MerchantItemList);

}  // namespace game
