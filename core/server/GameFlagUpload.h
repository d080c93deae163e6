#pragma once

#include "core/flags/GameFlagData.h"

#include <string>

namespace game {

/// One flag of the flag post: its name and value, without the id the server is to assign.
struct GameFlagUpload {
    std::string name;
    std::string value;

    GameFlagUpload() = default;
    explicit GameFlagUpload(const GameFlagData& record) : name(record.name), value(record.value) {}

    template <class F>
    void Fields(F& f) {
        f("name", name);
        f("value", value);
    }
};

}  // namespace game
