#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::detail {

/// The file's text without surrounding blanks; nullopt when it cannot be read or is blank.
std::optional<std::string> ReadTrimmedFile(const std::filesystem::path& file);

/// The id kept in the file, or a new GUID text written there first (atomically). When the
/// file cannot be written the error is logged and the new id serves this run only.
std::string ReadOrCreateId(const std::filesystem::path& file, std::string_view what);

}  // namespace engine::detail
