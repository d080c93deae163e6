#include "progression/merchant/MerchantItem.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(MerchantItem);

}  // namespace game
