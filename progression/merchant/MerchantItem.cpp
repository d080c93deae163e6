#include "progression/merchant/MerchantItem.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(MerchantItem);

}  // namespace game
