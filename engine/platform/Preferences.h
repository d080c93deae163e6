#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// The platform's key-value store of strings, one per process, kept as the JSON object file
/// prefs.json in the data directory (keys in insertion order, every value a string).
///
/// Sets change the store in memory only. Saving copies the whole store as a numbered snapshot
/// and hands it to one writer thread, which writes it atomically (temporary file, sync,
/// rename, directory sync); snapshots are written in order and a newer one pending replaces
/// an older one, so the file only ever goes forward and is never half written. Save waits
/// until its snapshot is on disk; SaveInBackground does not. The store is read lazily on
/// first access from the data directory of that moment. A store file that cannot be read as
/// an object of strings is moved aside as prefs.json.corrupt (.corrupt.1, .corrupt.2, ...
/// when earlier copies exist) and logged: an object with some text values keeps those (the
/// file is rewritten with them at once, the dropped keys are logged); any other starts the
/// store empty.
///
/// Threads: the calls are main-thread calls, serialised by a mutex all the same, because
/// quitting may save from a signal-driven path; only the writer touches the disk.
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

    /// Writes the store and returns once it is on disk (prefs.json.tmp beside the file,
    /// synced, renamed over it). On failure logs an error naming the path and leaves the
    /// previous file in place.
    static void Save();
    /// The same write, made by the writer while the caller goes on: for saves the game can
    /// lose to a crash without harm (the next one catches up).
    static void SaveInBackground();
    /// Returns once every save handed to the writer so far is written (or has failed).
    static void Flush();
    /// Flushes and stops the writer thread (quitting); a later save starts it again.
    static void Close();

    /// Reads the store now if it has not been read: a store that holds a large save takes long
    /// to read, and the game reads it at launch rather than inside its first frames.
    static void Load();

    /// Forgets the in-memory store (unsaved changes too); the next access reads the file again.
    /// Saves still being written are finished first.
    static void Reload();

    /// The file the store was read from, or, before it is read, the one it would be read from.
    static std::filesystem::path FilePath();
};

}  // namespace engine
