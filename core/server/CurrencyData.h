#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

/// The server's currency and owned-content record of the player.
struct CurrencyData {
    int32_t coins = 0;
    int32_t gems = 0;
    /// Ids of the customization items the player owns.
    std::vector<std::string> purchasedContent;
    /// The server's id of this record.
    std::string _id;

    template <class F>
    void Fields(F& f) {
        f("coins", coins);
        f("gems", gems);
        f("purchasedContent", purchasedContent);
        f("_id", _id);
    }
};

}  // namespace game
