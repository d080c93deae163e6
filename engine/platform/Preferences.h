#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// The platform's key-value store of strings, one per process, kept as the JSON object file
/// prefs.json in the data directory (keys in insertion order, every value a string).
///
/// Sets change the store in memory only; Save() writes it to disk atomically. The store is
/// read lazily on first access from the data directory of that moment. A store file that
/// cannot be read as an object of strings is moved aside as prefs.json.corrupt (.corrupt.1,
/// .corrupt.2, ... when earlier copies exist) and logged: an object with some text values
/// keeps those (the file is rewritten with them at once, the dropped keys are logged); any
/// other starts the store empty.
///
/// Threads: main thread only. Calls are serialised by a mutex all the same, because quitting
/// may save from a signal-driven path.
class Preferences {
public:
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);

    /// Numbers are stored as invariant "C" text; text that is not wholly a number of the type
    /// reads as the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Writes prefs.json.tmp beside the file, flushes it to disk and renames it over the file.
    /// On failure logs an error naming the path and leaves the previous file in place.
    static void Save();

    /// Forgets the in-memory store (unsaved changes too); the next access reads the file again.
    static void Reload();

    /// The file the store was read from, or, before it is read, the one it would be read from.
    static std::filesystem::path FilePath();
};

}  // namespace engine
