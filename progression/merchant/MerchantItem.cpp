/*
 * Treats a shop entry without a requirement flag as unlocked.
 */
#include "progression/merchant/MerchantItem.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(MerchantItem);

bool MerchantItem::Unlocked() const {
    BoolGameFlag* requirement = Requirement();
    return !requirement || requirement->Value();
}

}  // namespace game
