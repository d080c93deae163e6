#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Builds compact JSON text byte for byte: no whitespace, commas and colons put in by the
/// writer, numbers in the invariant "C" form. Saves compare as text, so the output must not
/// depend on a library's dump settings or on the user's locale.
///
/// Floats and doubles are written in the shortest text that reads back to the same value,
/// with ".0" on whole values (1.0, 75.0, 1e+20); NaN and infinities are not JSON and are
/// written as 0.0 with one logged error per writer. A call in the wrong place (a value where
/// a key is required, EndObject inside an array) is a programming error: it asserts in debug
/// builds, and elsewhere logs an error and is ignored.
class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);

    void Null();
    void Bool(bool value);
    void Int(int64_t value);
    void UInt(uint64_t value);
    void Float(float value);
    void Double(double value);
    void String(std::string_view value);
    /// Inserts ready-made JSON as one value, unchecked.
    void Raw(std::string_view json);

    const std::string& Text() const { return _text; }
    /// Hands over the text and leaves the writer empty, ready for a new document.
    std::string Take();

private:
    struct Level {
        bool isObject = false;
        bool hasItems = false;
        bool awaitingValue = false;  // objects only: a key was written, its value is next
    };

    bool BeginValue(const char* what);
    void EndValue();
    void Close(bool isObject);
    void AppendEscaped(std::string_view text);
    template <class T>
    void AppendReal(T value);
    void Misuse(std::string_view call, std::string_view problem);

    std::string _text;
    std::vector<Level> _levels;
    bool _rootDone = false;
    bool _loggedNonFinite = false;
};

}  // namespace engine
