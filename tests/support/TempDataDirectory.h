#pragma once

#include "support/ScopedEnv.h"

#include <filesystem>

namespace testsupport {

/// A fresh empty directory under the system's temporary folder, named by PRANKELS_DATA_DIR
/// for the scope's lifetime; removed with everything in it afterwards.
class TempDataDirectory {
public:
    TempDataDirectory();
    ~TempDataDirectory();
    TempDataDirectory(const TempDataDirectory&) = delete;
    TempDataDirectory& operator=(const TempDataDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
    ScopedEnv _env;
};

}  // namespace testsupport
