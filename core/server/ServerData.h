#pragma once

#include <string>

namespace game {

/// Something the game server keeps: ServerData<> holds the server id, ServerData<T> adds the
/// local value it stands for.
template <class T = void>
struct ServerData;

template <>
struct ServerData<void> {
    std::string Id;
};

template <class T>
struct ServerData : ServerData<void> {
    T Value;

    ServerData() = default;
    explicit ServerData(T value) : Value(std::move(value)) {}
};

}  // namespace game
