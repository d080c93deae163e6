/*
 * Shows an item's title and description; binding null clears both texts, and a missing text
 * component is skipped.
 */
#include "progression/merchant/ItemInfo.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(ItemInfo);

void ItemInfo::Bind(MerchantItem* item) {
    _item = item;
    if (engine::Text* title = _title.Get()) title->SetText(item ? item->Title() : std::string());
    if (engine::Text* description = _description.Get()) description->SetText(item ? item->Description() : std::string());
}

}  // namespace game
