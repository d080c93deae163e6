/*
 * Runs one table of addresses through game::EmailValidator::IsValidEmail and compares each answer
 * with the verdict written beside it. Accepted rows come first, rejected rows after. The loop uses
 * EXPECT_EQ, so a wrong row is reported and the rows after it are still checked.
 */
#include "flow/ui/EmailValidator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* what;
    // Built from a literal, so a row with an embedded NUL would be cut at that point.
    std::string email;
    bool valid;
};

TEST(EmailValidatorTest, AcceptsWhatThePatternAcceptsAndNothingElse) {
    const Case cases[] = {
        {"letters and dots, a two-letter top level", "jane.doe@example.co", true},
        {"upper case", "Jane.DOE@Example.COM", true},
        {"nothing before the at sign", "@example.com", true},
        {"a sub-domain", "jane@mail.example.org", true},
        {"the special characters", "a!#$%&'*+/=?^_`{|}~-b@example.com", true},
        {"a quoted part with a space", "\"jane doe\"@example.com", true},
        {"a quoted part with an escaped quote", "\"jane\\\"doe\"@example.com", true},
        {"a Unicode letter inside the domain", "jane@ex\xC3\xA4mple.com", true},
        {"a one-character domain before the last dot", "jane@e.com", false},
        {"a one-letter top level", "jane@example.c", false},
        {"a top level ending in a digit", "jane@example.c0", false},
        {"two dots in a row", "jane..doe@example.com", false},
        {"a leading dot", ".jane@example.com", false},
        {"a dot just before the at sign", "jane.@example.com", false},
        {"no at sign", "jane.example.com", false},
        {"a space outside quotes", "jane doe@example.com", false},
        {"a trailing newline", "jane@example.com\n", false},
        {"text that is not UTF-8", "jane@ex\xFFmple.com", false},
        {"empty", "", false},
    };
    // Both the description and the address are printed, because a trailing newline is hard to spot
    // in the address alone.
    for (const Case& c : cases) EXPECT_EQ(game::EmailValidator::IsValidEmail(c.email), c.valid) << c.what << ": " << c.email;
}

}  // namespace
