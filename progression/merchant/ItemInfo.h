#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "progression/merchant/MerchantItem.h"

namespace game {

/// The shop's panel about the selected good: its title and description.
class ItemInfo : public engine::Component {
public:
    void Bind(MerchantItem* item);
    MerchantItem* Item() const { return _item.Get(); }

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_title", _title);
        f("_description", _description);
    }

private:
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Text> _description;
    engine::AssetRef<MerchantItem> _item;
};

}  // namespace game
