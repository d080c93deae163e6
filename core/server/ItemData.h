#pragma once

#include <string>

namespace game {

/// The server's record of a registered catalogue item.
struct ItemData {
    std::string _id;
    std::string name;
    std::string type;
    bool activeInStore = false;

    template <class F>
    void Fields(F& f) {
        f("_id", _id);
        f("name", name);
        f("type", type);
        f("activeInStore", activeInStore);
    }
};

}  // namespace game
