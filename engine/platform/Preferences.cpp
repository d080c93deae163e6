/*
 * Keeps string settings in one in-memory JSON object behind a mutex and leaves routine saving to
 * the writer thread. The first call that needs the values takes the lock, reads the file through
 * Values and ReadStore, and repairs or sets aside what is not an object of strings; later calls
 * work on memory until Reload. A save copies the object and a rising sequence number under the
 * lock, then hands both to PreferencesWriter, which uses the numbers to tell newer from older. The
 * int and float calls are text conversions around GetString and SetString, so the locking happens
 * there.
 */
#include "engine/platform/Preferences.h"

#include "engine/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/internal/PreferencesWriter.h"
#include "engine/util/LogExcerpt.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr const char* kFileName = "prefs.json";

// The mutex guards the other fields. Until Values has run, file and values hold nothing from disk,
// so code either goes through Values or checks loaded first.
struct Store {
    std::mutex mutex;
    bool loaded = false;
    std::filesystem::path file;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    uint64_t sequence = 0;  // of the last snapshot handed to the writer
};

Store& TheStore() {
    static Store store;
    return store;
}

std::filesystem::path CurrentFilePath() { return DataDirectory::Path() / kFileName; }

// What is wrong with the file's text as a store, or nothing when it is an object of strings.
std::optional<std::string> Problem(const nlohmann::ordered_json& json) {
    // A failed parse comes back as a discarded value, which is not an object either, so this test
    // goes first to give the more exact message.
    if (json.is_discarded()) return "it is not valid JSON";
    if (!json.is_object()) return "it is not a JSON object";
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) return "the value of '" + LogExcerpt(key) + "' is not a string";
    }
    return std::nullopt;
}

// The text values of an object, and the names and kinds of the others.
nlohmann::ordered_json TextValues(const nlohmann::ordered_json& json, std::string& dropped) {
    nlohmann::ordered_json kept = nlohmann::ordered_json::object();
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            kept[key] = value;
        } else {
            // For {"a":1,"b":"x","c":null} the result is {"b":"x"} and dropped lists a as (number)
            // and c as (null), separated by a comma.
            dropped += (dropped.empty() ? "'" : ", '") + LogExcerpt(key) + "' (" + value.type_name() + ")";
        }
    }
    return kept;
}

// The first of prefs.json.corrupt, prefs.json.corrupt.1, ... that is free, so no earlier
// copy is ever replaced.
std::filesystem::path FreeCorruptPath(const std::filesystem::path& file) {
    std::filesystem::path base = file;
    base += ".corrupt";
    std::filesystem::path candidate = base;
    // The first pass tries the plain .corrupt name; a number is added only once a name proves
    // taken, so the second pass tries .corrupt.1 and the third .corrupt.2.
    for (int n = 1;; ++n) {
        std::error_code error;
        // symlink_status looks at a link itself and not at its target, so a dangling link counts
        // as a taken name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) return candidate;
        candidate = base;
        candidate += "." + std::to_string(n);
    }
}

void MoveAside(const std::filesystem::path& file, const std::string& problem) {
    std::filesystem::path aside = FreeCorruptPath(file);
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error) {
        Log::Error("The preferences file '{}' is unreadable ({}) and could not be moved aside to '{}': {}; "
                   "starting with empty preferences",
                   file.string(), problem, aside.string(), error.message());
        return;
    }
    Log::Error("The preferences file '{}' is unreadable ({}); moved it aside to '{}' and started with "
               "empty preferences",
               file.string(), problem, aside.string());
}

// Writes the values through the writer, before returning.
void WriteNow(const std::filesystem::path& file, nlohmann::ordered_json values);

// A store of texts with a few values of another kind: the original goes aside whole and the
// file is rewritten at once with every text value, so a crash before the next save still
// finds them.
nlohmann::ordered_json KeepTextValues(const std::filesystem::path& file, const nlohmann::ordered_json& json) {
    std::string dropped;
    nlohmann::ordered_json kept = TextValues(json, dropped);
    std::filesystem::path aside = FreeCorruptPath(file);
    std::error_code error;
    // A copy and not a rename, so the store keeps its own name until the writer replaces it.
    // Without options copy_file also refuses a target that already exists.
    std::filesystem::copy_file(file, aside, error);
    if (error) {
        Log::Error("The preferences file '{}' holds values that are not text ({}) and could not be copied aside to "
                   "'{}': {}; keeping its {} text values in memory, the file stays as it is until the next save",
                   file.string(), dropped, aside.string(), error.message(), kept.size());
        // Without a copy set aside the file is not rewritten, since that would destroy the only
        // record of the dropped values.
        return kept;
    }
    // The store's lock is held during this wait. The writer thread works under its own mutex and
    // does not take the store's, so the two cannot block each other.
    WriteNow(file, kept);
    Log::Error("The preferences file '{}' holds values that are not text; dropped {}, kept its {} text values and "
               "the original as '{}'",
               file.string(), dropped, kept.size(), aside.string());
    return kept;
}

using ParseEvent = nlohmann::ordered_json::parse_event_t;

// Parses the store's text, naming the keys its object gives more than once (the last of them
// is the one parsed).
nlohmann::ordered_json ParseStore(const std::string& text, std::set<std::string>& repeated) {
    // Keys of the outermost object arrive at depth 1 and those of nested objects deeper, so
    // {"a":{"x":1,"x":2}} reports no repeat while {"a":"1","a":"2"} reports a.
    std::unordered_set<std::string> seen;
    auto count = [&](int depth, ParseEvent event, nlohmann::ordered_json& parsed) {
        if (depth == 1 && event == ParseEvent::key && !seen.insert(parsed.get<std::string>()).second) {
            repeated.insert(parsed.get<std::string>());
        }
        return true;
    };
    // With exceptions turned off, a syntax error yields a discarded value for Problem to report.
    return nlohmann::ordered_json::parse(text, count, false);
}

// Every value the text gives the repeated keys, in the file's order.
std::vector<std::pair<std::string, nlohmann::ordered_json>> RepeatedValues(const std::string& text,
                                                                           const std::set<std::string>& repeated) {
    std::vector<std::pair<std::string, nlohmann::ordered_json>> values;
    std::string key;
    // A plain value is complete at its value event, a nested object or array only at its end
    // event, which also arrives at depth 1. With a repeated, {"a":"1","b":"2","a":{"x":"3"}}
    // collects "1" and then {"x":"3"}; b is not repeated and x lies at depth 2.
    auto collect = [&](int depth, ParseEvent event, nlohmann::ordered_json& parsed) {
        if (depth != 1) return true;
        if (event == ParseEvent::key) {
            key = parsed.get<std::string>();
        } else if ((event == ParseEvent::value || event == ParseEvent::object_end || event == ParseEvent::array_end) &&
                   repeated.count(key)) {
            values.emplace_back(key, parsed);
        }
        return true;
    };
    (void)nlohmann::ordered_json::parse(text, collect, false);
    return values;
}

// A key given twice would lose all but its last value without a word: the last serves, as
// any reader takes it, and the earlier ones are kept under "<key>.unreadable" (".1", ".2"...).
void KeepRepeatedValues(const std::filesystem::path& file, const std::string& text, const std::set<std::string>& repeated,
                        nlohmann::ordered_json& json) {
    auto values = RepeatedValues(text, repeated);
    for (const std::string& key : repeated) {
        std::vector<nlohmann::ordered_json> earlier;
        for (auto& [name, value] : values) {
            if (name == key) earlier.push_back(std::move(value));
        }
        if (!earlier.empty()) earlier.pop_back();  // the one the store keeps
        std::string kept;
        for (auto& value : earlier) {
            std::string aside = key + ".unreadable";
            // Names already in the store are stepped over, whether they came from the file or from
            // the previous pass. If a is given "1", "2" and "3", then a stays "3", a.unreadable
            // gets "1" and a.unreadable.1 gets "2".
            for (int n = 1; json.contains(aside); ++n) aside = key + ".unreadable." + std::to_string(n);
            // Other kinds are stored as their JSON text, so the added entries keep to the rule
            // that every value is a string.
            json[aside] = value.is_string() ? std::move(value) : nlohmann::ordered_json(value.dump());
            kept += (kept.empty() ? "'" : ", '") + LogExcerpt(aside) + "'";
        }
        Log::Error("The preferences file '{}' gives the key '{}' {} times; the last value is used and the others are "
                   "kept under {}",
                   file.string(), LogExcerpt(key), earlier.size() + 1, kept);
    }
}

// A file that does not exist is an ordinary empty store and logs nothing. Otherwise the text is
// parsed, repeated keys are rescued, and only then is the result judged and either returned,
// reduced to its texts or moved aside.
nlohmann::ordered_json ReadStore(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return nlohmann::ordered_json::object();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        MoveAside(file, "it cannot be opened");
        return nlohmann::ordered_json::object();
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::set<std::string> repeated;
    auto json = ParseStore(text.str(), repeated);
    // This runs before the check for text values so that rescued entries count as such:
    // {"a":"1","a":2} becomes a = 2 and a.unreadable = "1", and KeepTextValues then drops a but
    // keeps the rescued "1".
    if (!repeated.empty() && json.is_object()) KeepRepeatedValues(file, text.str(), repeated, json);
    auto problem = Problem(json);
    // The object test matters here because iterating an array such as ["x"] would find a string
    // too, though it has no keys to keep.
    if (problem && json.is_object() && std::any_of(json.begin(), json.end(), [](const auto& v) { return v.is_string(); })) {
        return KeepTextValues(file, json);
    }
    if (problem) {
        MoveAside(file, *problem);
        return nlohmann::ordered_json::object();
    }
    return json;
}

// The caller must hold store.mutex, and the returned reference is good only while it does. The
// path is fixed at the first read, so a later change of data directory has no effect until Reload.
// The loaded flag is set last, so a read that throws is tried again on the next access.
nlohmann::ordered_json& Values(Store& store) {
    if (!store.loaded) {
        store.file = CurrentFilePath();
        store.values = ReadStore(store.file);
        store.loaded = true;
    }
    return store.values;
}

// The whole text must be one number that fits T: "12" gives 12, while "12px", " 12", empty text
// and, for int, "3000000000" give nothing. from_chars ignores the locale, so the decimal sign is a
// point everywhere.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// to_chars writes the shortest text that reads back as the same value, so 0.1f is stored as "0.1"
// and ParseNumber<float> returns exactly 0.1f.
template <class T>
std::string FormatNumber(T value) {
    char buffer[64];
    auto [ptr, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, ptr) : std::string();
}

}  // namespace

// Returns a copy, since the stored text may change once the lock is released. A missing key is
// looked up with find and so is not added to the store.
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    const auto& values = Values(store);
    auto it = values.find(std::string(key));
    return it != values.end() ? it->get<std::string>() : std::string(defaultValue);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Values(store)[std::string(key)] = std::string(value);
}

// Stored text that ParseNumber refuses gives defaultValue, with no log and no change to the store.
// The lock is taken inside GetString; std::mutex is not recursive, so it must not be taken here as
// well.
int Preferences::GetInt(std::string_view key, int defaultValue) {
    return ParseNumber<int>(GetString(key)).value_or(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) { SetString(key, FormatNumber(value)); }

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    return ParseNumber<float>(GetString(key)).value_or(defaultValue);
}

void Preferences::SetFloat(std::string_view key, float value) { SetString(key, FormatNumber(value)); }

// True for any stored text, so a key can exist and GetInt still return its default.
bool Preferences::HasKey(std::string_view key) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return Values(store).contains(std::string(key));
}

void Preferences::DeleteKey(std::string_view key) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Values(store).erase(std::string(key));
}

void Preferences::Load() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Values(store);
}

void Preferences::DeleteAll() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    // Going through Values first marks the store as loaded and sets its path. Clearing an unread
    // store directly would let the next access bring the old values back from disk, and Save would
    // find nothing to write.
    Values(store) = nlohmann::ordered_json::object();
}

namespace {

// Takes the path as an argument and does not lock, because it runs inside ReadStore, where the
// store's mutex is already held and a second lock would deadlock.
void WriteNow(const std::filesystem::path& file, nlohmann::ordered_json values) {
    // Called while the store is read, its lock held.
    const uint64_t sequence = ++TheStore().sequence;
    detail::PreferencesWriter::Instance().Submit({sequence, file, std::move(values)});
    detail::PreferencesWriter::Instance().WaitFor(sequence);
}

// The whole store as it is now, for the writer; 0 when there is nothing to write.
uint64_t HandToWriter() {
    Store& store = TheStore();
    detail::PreferencesSnapshot snapshot;
    {
        // The number and the copy are taken under one lock, so a higher number does not carry
        // older values. The lock ends before the writer is involved.
        std::lock_guard lock(store.mutex);
        // An unread store has neither a path nor contents, so a snapshot of it would be
        // meaningless.
        if (!store.loaded) return 0;  // never read nor changed: nothing to write
        snapshot.sequence = ++store.sequence;
        snapshot.file = store.file;
        snapshot.values = store.values;
    }
    const uint64_t sequence = snapshot.sequence;
    detail::PreferencesWriter::Instance().Submit(std::move(snapshot));
    return sequence;
}

}  // namespace

void Preferences::Save() {
    // Numbers are incremented before use and so start at 1, which leaves 0 free to mean that
    // nothing was handed over.
    if (uint64_t sequence = HandToWriter()) detail::PreferencesWriter::Instance().WaitFor(sequence);
}

void Preferences::SaveInBackground() { HandToWriter(); }

void Preferences::Flush() { detail::PreferencesWriter::Instance().Flush(); }

void Preferences::Close() { detail::PreferencesWriter::Instance().Stop(); }

void Preferences::Reload() {
    // A save still on its way belongs to the file it was read from.
    Flush();
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    // The sequence is deliberately left running: the writer skips a snapshot whose number is not
    // above the last one for that file, so after number 7 a count restarted at 1 would have its
    // saves ignored.
    store.loaded = false;
    store.file.clear();
    store.values = nlohmann::ordered_json::object();
}

std::filesystem::path Preferences::FilePath() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.loaded ? store.file : CurrentFilePath();
}

}  // namespace engine
