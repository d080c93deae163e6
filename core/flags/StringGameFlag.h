#pragma once

#include "core/flags/TypedGameFlag.h"

namespace game {

/// A text flag. An empty stored text reads back as "default", so a reset flag (which stores an
/// empty text) reads "default" after the next bind.
class StringGameFlag : public TypedGameFlag<std::string> {
public:
    void SetFromData(const std::string& text) override { Set(text.empty() ? std::string("default") : text); }
    void Reset() override { Set(std::string()); }

    template <class M>
    static void Methods(M& m) {
        m("Set", &StringGameFlag::Set);
    }

protected:
    std::string SerializeValue() const override { return Value(); }
};

}  // namespace game
