#pragma once

#include <cstdint>
#include <string>

namespace game {

/// One instance's entry in an instance flag: the instance's id and its data.
template <class T>
struct InstanceData {
    std::string InstanceID;
    T Data{};

    template <class F>
    void Fields(F& f) {
        f("InstanceID", InstanceID);
        f("Data", Data);
    }
};

using LongInstanceData = InstanceData<int64_t>;

}  // namespace game
