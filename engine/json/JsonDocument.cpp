/*
 * Parses text into JSON while a callback follows the nesting as it goes. When the parser throws,
 * the levels still open give the path put before its message.
 */
#include "engine/json/JsonDocument.h"

#include <vector>

namespace engine {

namespace {

/// Where the parser is: one level per open object or array, with the key or index read last.
class ParsePosition {
public:
    // Runs on the parser's events and returns true so that the parsed values are kept. Closing a
    // container pops its level first, then counts it as one element of the array around it, if
    // there is one.
    bool Track(nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start: _levels.push_back(Level{false, 0, {}}); break;
            case Event::array_start: _levels.push_back(Level{true, 0, {}}); break;
            case Event::key: _levels.back().key = parsed.get<std::string>(); break;
            case Event::object_end:
            case Event::array_end:
                _levels.pop_back();
                CountElement();
                break;
            case Event::value: CountElement(); break;
        }
        return true;
    }

    /// "a.b[3].c"; empty at the top of the document.
    std::string Field() const {
        std::string field;
        for (const Level& level : _levels) {
            if (level.array) {
                field += "[" + std::to_string(level.count) + "]";
            } else if (!level.key.empty()) {
                field += (field.empty() ? "" : ".") + level.key;
            }
        }
        return field;
    }

private:
    struct Level {
        bool array = false;
        size_t count = 0;
        std::string key;
    };

    // The count of finished elements is also the index of the one being read: in {"a": {"b": [7,
    // 8, ?]}} two are done when the parser stops, so Field gives a.b[2].
    void CountElement() {
        if (!_levels.empty() && _levels.back().array) ++_levels.back().count;
    }

    std::vector<Level> _levels;
};

}  // namespace

std::optional<nlohmann::json> JsonDocument::Parse(std::string_view text, std::string& error) {
    ParsePosition position;
    auto track = [&position](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        return position.Track(event, parsed);
    };
    try {
        return nlohmann::json::parse(text, track);
    } catch (const nlohmann::json::exception& e) {
        const std::string field = position.Field();
        error = (field.empty() ? std::string() : "at '" + field + "': ") + e.what();
        return std::nullopt;
    }
}

}  // namespace engine
