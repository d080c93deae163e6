#pragma once

#include "core/flags/TypedGameFlag.h"

namespace game {

/// An on/off flag, stored as "True" or "False" and read back in any letter case.
class BoolGameFlag : public TypedGameFlag<bool> {
public:
    /// "true" or "false" in any case, blanks around allowed; any other text keeps the value.
    void SetFromData(const std::string& text) override;
    void Reset() override { Set(false); }

    template <class M>
    static void Methods(M& m) {
        m("Set", &BoolGameFlag::Set);
    }

protected:
    std::string SerializeValue() const override { return Value() ? "True" : "False"; }
    bool ReadsAsValue(const std::string& text) const override;
};

}  // namespace game
