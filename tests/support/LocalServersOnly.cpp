// Nothing but 127.0.0.1 is contacted from a test: unless a test points them elsewhere, the game
// server and the connectivity page are a closed local port, so every request fails at once.
#include <cstdlib>

namespace testsupport {
namespace {

[[maybe_unused]] const bool kLocalOnly = [] {
    ::setenv("PRANKELS_SERVER_URL", "http://127.0.0.1:9/api", 0);
    ::setenv("PRANKELS_CONNECTIVITY_URL", "http://127.0.0.1:9/", 0);
    return true;
}();

}  // namespace
}  // namespace testsupport
