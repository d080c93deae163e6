#include "support/TempDataDirectory.h"

#include "engine/platform/Preferences.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testsupport {

namespace {

std::filesystem::path MakeTempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "prankels-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    return pattern;
}

}  // namespace

TempDataDirectory::TempDataDirectory() : _path(MakeTempDirectory()), _env("PRANKELS_DATA_DIR", _path.string()) {}

TempDataDirectory::~TempDataDirectory() {
    // A save the writer still has in hand would land in a directory being removed.
    engine::Preferences::Flush();
    std::error_code error;
    // A test may leave a directory read-only; open it up again so it can be removed.
    std::filesystem::permissions(_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(_path, error);
}

}  // namespace testsupport
