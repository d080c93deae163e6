/*
 * Tests addresses against a PCRE2 pattern that is compiled on first use and kept for the rest of
 * the run. Each check creates its own match data, so the compiled code is only read after that.
 */
#include "flow/ui/EmailValidator.h"

#include "engine/Log.h"

// Has to be defined before pcre2.h is included, since it maps the plain names to the 8-bit
// functions used for char text.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

namespace game {

namespace {

// PCRE2 objects must be released by the library's own functions, not by delete.
struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

// A failed compile is kept as null too, so it is logged once and each later address is refused.
const pcre2_code* Compiled() {
    static const std::unique_ptr<pcre2_code, CodeDeleter> code = [] {
        int error = 0;
        PCRE2_SIZE offset = 0;
        // DOLLAR_ENDONLY: a final newline is not part of an address.
        const uint32_t options = PCRE2_CASELESS | PCRE2_UTF | PCRE2_UCP | PCRE2_DOLLAR_ENDONLY;
        pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(EmailValidator::pattern.data()),
                                             EmailValidator::pattern.size(), options, &error, &offset, nullptr);
        if (!compiled) {
            PCRE2_UCHAR message[256];
            pcre2_get_error_message(error, message, sizeof(message));
            engine::Log::Error("The e-mail pattern does not compile at {}: {}", offset, reinterpret_cast<char*>(message));
        }
        return std::unique_ptr<pcre2_code, CodeDeleter>(compiled);
    }();
    return code.get();
}

}  // namespace

bool EmailValidator::IsValidEmail(std::string_view email) {
    const pcre2_code* code = Compiled();
    if (!code) return false;
    std::unique_ptr<pcre2_match_data, MatchDeleter> match(pcre2_match_data_create_from_pattern(code, nullptr));
    const int result = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(email.data()), email.size(), 0, 0, match.get(), nullptr);
    // Negative results cover both no match and errors such as malformed UTF-8, so either one
    // refuses the address.
    return result >= 0;
}

}  // namespace game
