#pragma once

#include <string>

namespace game {

/// The stored record of one flag: its value as text under the flag's asset name. The same
/// object sits in the flag, the save's list and the server upload queue.
struct GameFlagData {
    /// The game server's id of the record; empty until the server has answered for it.
    std::string _id;
    /// The flag's asset name exactly as authored; the match key.
    std::string name;
    /// The value in the text form of the flag's kind.
    std::string value;

    template <class F>
    void Fields(F& f) {
        f("_id", _id);
        f("name", name);
        f("value", value);
    }
};

}  // namespace game
