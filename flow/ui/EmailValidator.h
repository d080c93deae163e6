#pragma once

#include <string_view>

namespace game {

/// Checks the address the sign-up screen is given.
class EmailValidator {
public:
    /// The whole text must match, ignoring case, with \w read as any Unicode letter, digit or
    /// connector.
    static constexpr std::string_view pattern =
        R"re(^(?!\.)("([^"\r\\]|\\["\r\\])*"|([-a-z0-9!#$%&'*+/=?^_`{|}~]|(?<!\.)\.)*)(?<!\.)@[a-z0-9][\w\.-]*[a-z0-9]\.[a-z][a-z\.]*[a-z]$)re";

    /// False for text that is not valid UTF-8.
    static bool IsValidEmail(std::string_view email);
};

}  // namespace game
