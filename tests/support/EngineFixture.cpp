/*
 * Gives the path of a named folder under the tests' fixtures.
 */
#include "support/EngineFixture.h"

namespace testsupport {

std::filesystem::path FixtureContent(const std::string& name) {
    return std::filesystem::path(PRANKELS_TESTS_DIR) / "fixtures" / name;
}

}  // namespace testsupport
