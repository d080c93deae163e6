#pragma once

#include "core/flags/GameFlag.h"

#include <string>
#include <utility>

namespace game {

/// A flag holding one value of type T. The value returns to T's default whenever the asset is
/// loaded or unloaded, so a flag reads as its default until it is bound.
template <class T>
class TypedGameFlag : public GameFlag {
public:
    const T& Value() const { return _value; }

    /// The one way to change the flag: stores the value, rewrites the record's text and raises
    /// both change events. There is no equality test.
    void Set(T value) {
        _value = std::move(value);
        StoreText(SerializeValue());
        SendChanged();
    }

    void OnLoad() override { ClearValue(); }
    void OnUnload() override { ClearValue(); }

protected:
    /// The text form of the value, as stored in the record.
    virtual std::string SerializeValue() const = 0;

private:
    void ClearValue() {
        _value = T{};
        ForgetUnboundText();
    }

    T _value{};
};

}  // namespace game
