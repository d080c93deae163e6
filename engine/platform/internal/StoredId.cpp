/*
 * Keeps an identifier in a small text file. ReadOrCreateId returns the stored text if there is
 * any, and otherwise makes a new GUID text and writes it through a temporary file and a rename.
 */
#include "engine/platform/internal/StoredId.h"

#include "engine/Log.h"
#include "engine/util/Guid.h"
#include "engine/util/Invariant.h"

#include <fstream>
#include <sstream>

namespace engine::detail {

namespace {

bool WriteAtomically(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text << '\n';
        out.flush();
        // Flushing first brings buffered write errors to light before the old file is replaced.
        if (!out) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

}  // namespace

std::optional<std::string> ReadTrimmedFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    std::string trimmed(Invariant::TrimBlanks(text.str()));
    // A blank file counts as absent, so ReadOrCreateId makes a new id for it.
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

std::string ReadOrCreateId(const std::filesystem::path& file, std::string_view what) {
    // Any text that is not blank is accepted as it stands, without a check that it is a GUID.
    if (auto stored = ReadTrimmedFile(file)) return *stored;
    std::string id = Guid::NewText();
    if (WriteAtomically(file, id)) {
        Log::Info("Created the {} in {}", what, file.string());
    } else {
        Log::Error("The {} could not be written to {}; a new one will be made next launch", what, file.string());
    }
    return id;
}

}  // namespace engine::detail
