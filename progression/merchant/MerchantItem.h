#pragma once

#include "engine/content/Asset.h"

#include <string>

namespace game {

/// One entry of the merchant's shop.
class MerchantItem : public engine::Asset {
public:
    const std::string& Title() const { return _title; }

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("Title", _title);
    }

private:
    std::string _title;
};

}  // namespace game
