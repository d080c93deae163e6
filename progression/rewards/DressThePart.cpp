/*
 * Counts the outfit members that the look wears in their own slots and sets the flag when the
 * count equals the number of members.
 */
#include "progression/rewards/DressThePart.h"

#include "engine/Log.h"
#include "progression/customization/CharacterDefinition.h"
#include "progression/rewards/CustomizationReward.h"

namespace game {

void DressThePart::CheckOutfit(const CharacterDefinition* outfit) const {
    BoolGameFlag* flag = Flag.Get();
    MultiReward* members = Outfit.Get();
    // Comes before the check for members, so an achievement already earned logs no error.
    if (!outfit || !flag || flag->Value()) return;
    if (!members) {
        engine::Log::Error("An outfit achievement with the flag '{}' names no outfit", flag->name());
        return;
    }
    size_t worn = 0;
    for (const auto& member : members->Rewards()) {
        auto* reward = dynamic_cast<CustomizationReward*>(member.Get());
        CustomizationItem* item = reward ? reward->Item() : nullptr;
        // A member that is no customization reward or names no item is never counted, which keeps
        // the flag unset.
        if (item && outfit->GetItem(item->SlotType()) == item) ++worn;
    }
    if (worn == members->Rewards().size()) flag->Set(true);
}

}  // namespace game
