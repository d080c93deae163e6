// Nothing a test writes lands in the user's home: unless a test names a data directory of its
// own, the process gets a fresh one under the temporary folder, removed when it exits.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {
namespace {

class PrivateDataDirectory {
public:
    PrivateDataDirectory() {
        if (const char* set = std::getenv("PRANKELS_DATA_DIR"); set && *set) return;
        std::string pattern = (std::filesystem::temp_directory_path() / "prankels-test-process-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        _path = pattern;
        ::setenv("PRANKELS_DATA_DIR", pattern.c_str(), 1);
    }
    ~PrivateDataDirectory() {
        if (_path.empty()) return;
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }

private:
    std::filesystem::path _path;
};

[[maybe_unused]] const PrivateDataDirectory kPrivateDataDirectory;

}  // namespace
}  // namespace testsupport
