/*
 * Converts between JSON and C++ values, choosing the conversion at compile time from the field's
 * type. A record lists its fields once in Fields, and that list is run with a reader or a writer
 * as the visitor. ReadValue and WriteValue call themselves for lists, dictionaries, optionals and
 * shared pointers, and go through the record functions for nested records. Read problems are
 * reported to the ReadContext under the field's name and reading goes on, so one bad field does
 * not lose the rest.
 */
#pragma once

#include "engine/json/JsonWriter.h"
#include "engine/serialization/EnumNames.h"
#include "engine/serialization/ReadContext.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// A visitor that accepts a field of any type and does nothing. It serves the Record concept, which
// only asks whether Fields compiles with it.
struct FieldProbe {
    template <class V>
    void operator()(std::string_view, V&, std::string_view = {}) {}
};

/// A class with a field list (`template <class F> void Fields(F&)`).
template <class T>
concept Record = requires(T& t, FieldProbe& p) { t.Fields(p); };

namespace detail {
// These traits match the exact standard templates only: a class derived from std::vector, or a
// std::unordered_map, is not recognised and falls through to the later branches.
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class E, size_t N>
struct IsStdArray<std::array<E, N>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class E>
struct IsSharedPtr<std::shared_ptr<E>> : std::true_type {};

const char* JsonTypeName(const nlohmann::json& j);
}  // namespace detail

// Declared ahead because the field visitors below call these templates, whose definitions in turn
// call the visitors.
template <class T>
void ReadValue(const nlohmann::json& j, T& value, ReadContext& ctx, std::string_view field);
template <class T>
void WriteValue(JsonWriter& w, const T& value);

/// Reads the listed fields of a record from a JSON object: missing keys keep their defaults,
/// unknown keys are ignored, a key may have an older name accepted on read.
class JsonFieldReader {
public:
    // Both arguments are kept by reference, so the JSON object and the context must outlive the
    // reader.
    JsonFieldReader(const nlohmann::json& object, ReadContext& ctx) : _object(object), _ctx(ctx) {}

    template <class T>
    void operator()(std::string_view key, T& value, std::string_view alias = {}) {
        if (!_object.is_object()) return;
        auto it = _object.find(key);
        // The older name counts only when the current one is missing. A current key holding null
        // is still found and wins over the alias.
        if (it == _object.end() && !alias.empty()) it = _object.find(alias);
        if (it != _object.end()) ReadValue(*it, value, _ctx, key);
    }

private:
    const nlohmann::json& _object;
    ReadContext& _ctx;
};

/// Writes the listed fields of a record as a compact JSON object, keys in field order.
class JsonFieldWriter {
public:
    explicit JsonFieldWriter(JsonWriter& writer) : _writer(writer) {}

    // The alias is accepted so that one field list fits both visitors, but it is ignored: a record
    // saved again carries only the current names.
    template <class T>
    void operator()(std::string_view key, T& value, std::string_view = {}) {
        _writer.Key(key);
        WriteValue(_writer, value);
    }

private:
    JsonWriter& _writer;
};

template <class T>
void ReadRecord(const nlohmann::json& j, T& record, ReadContext& ctx, std::string_view field) {
    if (!j.is_object()) {
        // A null record is treated like a missing one: the defaults stay and nothing is reported.
        if (!j.is_null()) ctx.Error(field, std::string("expected an object, found ") + detail::JsonTypeName(j));
        return;
    }
    JsonFieldReader reader(j, ctx);
    record.Fields(reader);
}

template <class T>
void WriteRecord(JsonWriter& w, const T& record) {
    w.BeginObject();
    JsonFieldWriter writer(w);
    // Fields is not const because reading shares it. The cast is sound only as long as Fields does
    // nothing but pass its members to the visitor, which just reads them here.
    const_cast<T&>(record).Fields(writer);
    w.EndObject();
}

namespace detail {

template <int N, class V>
void ReadFloats(const nlohmann::json& j, V& value, ReadContext& ctx, std::string_view field) {
    if (!j.is_array() || j.size() != N) {
        ctx.Error(field, "expected an array of " + std::to_string(N) + " numbers");
        return;
    }
    // All elements are checked before the first is stored, so [1, 2, "x"] for a vec3 leaves the
    // old vector whole instead of half replaced.
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) {
            ctx.Error(field, "expected an array of " + std::to_string(N) + " numbers");
            return;
        }
    }
    for (int i = 0; i < N; ++i) value[i] = j[i].get<float>();
}

template <int N, class V>
void WriteFloats(JsonWriter& w, const V& value) {
    w.BeginArray();
    for (int i = 0; i < N; ++i) w.Float(value[i]);
    w.EndArray();
}

// Takes a number in whichever of the library's three forms it is stored and stores it only if T
// can hold it: 300 for a uint8_t, or -1 for an unsigned type, is reported and the old value stays.
template <class T>
void ReadInteger(const nlohmann::json& j, T& value, ReadContext& ctx, std::string_view field) {
    if (!j.is_number()) {
        ctx.Error(field, std::string("expected a whole number, found ") + JsonTypeName(j));
        return;
    }
    // Whole numbers outside the field's range would wrap, and a double outside it cannot
    // even be converted.
    if (j.is_number_unsigned()) {
        // This form is tested first because is_number_integer() is also true for unsigned numbers,
        // and get<int64_t>() would turn those above the signed maximum negative.
        if (const uint64_t n = j.get<uint64_t>(); std::in_range<T>(n)) {
            value = static_cast<T>(n);
            return;
        }
    } else if (j.is_number_integer()) {
        if (const int64_t n = j.get<int64_t>(); std::in_range<T>(n)) {
            value = static_cast<T>(n);
            return;
        }
    } else {
        const double d = j.get<double>();
        // A power of two is exact as a double, while the largest 64-bit integers are not, hence
        // the open upper bound. An int32_t has 31 digits, so the range runs from -2147483648 up to
        // but not including 2147483648; a uint8_t has 8, giving 0 to 255.
        const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
        const double lowest = std::is_signed_v<T> ? -limit : 0.0;
        // Written as 1e3 or 5.0 a number still counts as whole; 2.5 does not.
        if (d != std::trunc(d)) {
            ctx.Error(field, std::string("expected a whole number, found ") + JsonTypeName(j));
            return;
        }
        if (d >= lowest && d < limit) {
            value = static_cast<T>(d);
            return;
        }
    }
    ctx.Error(field, "the number " + j.dump() + " is out of range");
}

template <class E>
void ReadEnum(const nlohmann::json& j, E& value, ReadContext& ctx, std::string_view field) {
    using U = std::underlying_type_t<E>;
    if (j.is_number_integer() || j.is_number_unsigned()) {
        value = static_cast<E>(j.get<U>());
        return;
    }
    if (j.is_string()) {
        const auto& names = kEnumNames<E>;
        auto text = j.get<std::string>();
        // The position in the name list is the value: with the names Default, Daily, World the
        // text "World" gives 2. The comparison is exact, including case, and an enum without names
        // matches no text.
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == text) {
                value = static_cast<E>(static_cast<U>(i));
                return;
            }
        }
        ctx.Error(field, "unknown value '" + text + "'");
        return;
    }
    ctx.Error(field, std::string("expected an enum value, found ") + JsonTypeName(j));
}


/// A dictionary key from its JSON object key: texts as they are, enums by name or by integer
/// text, integers as decimal text. False when the text is no such key.
template <class K>
bool ReadMapKey(const std::string& text, K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        key = text;
        return true;
    } else if constexpr (std::is_enum_v<K>) {
        // Names are tried before numbers, so a name made of digits would win over the value those
        // digits spell.
        const auto& names = kEnumNames<K>;
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == text) {
                key = static_cast<K>(static_cast<std::underlying_type_t<K>>(i));
                return true;
            }
        }
        std::underlying_type_t<K> number{};
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // The whole text must be used up: "12" is a key, while "12a", " 12" and an empty text are
        // not.
        if (error != std::errc() || end != text.data() + text.size()) return false;
        key = static_cast<K>(number);
        return true;
    } else {
        static_assert(std::is_integral_v<K>, "dictionary keys are texts, enums or integers");
        // Here key may already have been changed when the result is false, as with "12a", so
        // callers must drop it then.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
        return error == std::errc() && end == text.data() + text.size();
    }
}

/// The JSON object key of a dictionary key: enums by name where they have one.
template <class K>
std::string WriteMapKey(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else if constexpr (std::is_enum_v<K>) {
        std::string_view name = EnumName(key);
        // A value beyond the name list is written in decimal, which ReadMapKey accepts back: with
        // five names, value 7 becomes "7".
        return name.empty() ? std::to_string(static_cast<std::underlying_type_t<K>>(key)) : std::string(name);
    } else {
        return std::to_string(key);
    }
}
}  // namespace detail

// The order of the branches matters: bool is itself an integral type and has to be caught before
// the integers. In the branches written out here, a value of the wrong JSON type is reported and
// leaves the target as it was.
template <class T>
void ReadValue(const nlohmann::json& j, T& value, ReadContext& ctx, std::string_view field) {
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean()) {
            value = j.get<bool>();
        } else if (j.is_number_integer()) {
            value = j.get<int64_t>() != 0;
        } else {
            ctx.Error(field, std::string("expected true or false, found ") + detail::JsonTypeName(j));
        }
    } else if constexpr (std::is_enum_v<T>) {
        detail::ReadEnum(j, value, ctx, field);
    } else if constexpr (std::is_integral_v<T>) {
        detail::ReadInteger(j, value, ctx, field);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (j.is_number()) {
            value = j.get<T>();
        } else {
            ctx.Error(field, std::string("expected a number, found ") + detail::JsonTypeName(j));
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string()) {
            value = j.get<std::string>();
        } else if (!j.is_null()) {
            ctx.Error(field, std::string("expected a text, found ") + detail::JsonTypeName(j));
        }
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        detail::ReadFloats<2>(j, value, ctx, field);
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        detail::ReadFloats<3>(j, value, ctx, field);
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        detail::ReadFloats<4>(j, value, ctx, field);
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        // JSON holds x, y, z, w, but the glm constructor takes w first. Starting from the current
        // value means a failed read puts the same rotation back.
        glm::vec4 v(value.x, value.y, value.z, value.w);
        detail::ReadFloats<4>(j, v, ctx, field);
        value = glm::quat(v.w, v.x, v.y, v.z);
    } else if constexpr (detail::IsVector<T>::value) {
        if (!j.is_array()) {
            if (!j.is_null()) ctx.Error(field, std::string("expected a list, found ") + detail::JsonTypeName(j));
            return;
        }
        // Emptied first so that each element starts from its type's defaults; resizing alone would
        // let keys missing in the JSON keep values from the old elements.
        value.clear();
        value.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // The index goes into the name used for errors, so a bad third entry of items is
            // reported as items[2].
            ReadValue(j[i], value[i], ctx, std::string(field) + "[" + std::to_string(i) + "]");
        }
    } else if constexpr (detail::IsStdArray<T>::value) {
        if (!j.is_array()) {
            ctx.Error(field, std::string("expected a list, found ") + detail::JsonTypeName(j));
            return;
        }
        // A shorter list leaves the remaining elements as they were, and surplus entries are
        // ignored without an error.
        for (size_t i = 0; i < j.size() && i < value.size(); ++i) {
            ReadValue(j[i], value[i], ctx, std::string(field) + "[" + std::to_string(i) + "]");
        }
    } else if constexpr (detail::IsMap<T>::value) {
        if (!j.is_object()) {
            if (!j.is_null()) ctx.Error(field, std::string("expected a dictionary object, found ") + detail::JsonTypeName(j));
            return;
        }
        // The dictionary is replaced, not merged, but only once the JSON is known to be an object.
        value.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            typename T::key_type key{};
            const std::string entry = std::string(field) + "[" + it.key() + "]";
            if (!detail::ReadMapKey(it.key(), key)) {
                ctx.Error(entry, "'" + it.key() + "' is not a key of this dictionary");
                continue;
            }
            // Different texts can mean one key: "1" and "Daily" for an enum whose value 1 is
            // Daily, or "01" and "1" for an integer. First means first in the JSON object's sorted
            // key order, here "1", not in the order of the text.
            if (value.count(key)) {
                ctx.Error(entry, "the key is given twice; the first entry is kept");
                continue;
            }
            // Indexing creates the entry before it is read, so one whose value is faulty still
            // exists, with its defaults.
            ReadValue(it.value(), value[key], ctx, entry);
        }
    } else if constexpr (detail::IsOptional<T>::value) {
        // null is an absent value, as a missing key is; anything else is read into one.
        if (j.is_null()) {
            value.reset();
            return;
        }
        // A value already present is read over rather than replaced, so a record in it keeps the
        // fields the JSON does not mention.
        if (!value) value.emplace();
        ReadValue(j, *value, ctx, field);
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        // Unlike an optional, a pointer is not cleared by null; it keeps the object it has.
        if (j.is_null()) return;
        // An existing object is filled in place, so others sharing it see the new values.
        if (!value) value = std::make_shared<typename T::element_type>();
        ReadValue(j, *value, ctx, field);
    } else if constexpr (Record<T>) {
        ReadRecord(j, value, ctx, field);
    } else {
        ReadField(j, value, ctx, field);  // the type's own reader, found by argument lookup
    }
}

// Mirrors the branches of ReadValue, so a type added to one needs its counterpart in the other, in
// a form the other accepts.
template <class T>
void WriteValue(JsonWriter& w, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        w.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        // Written as a number even where names exist; only dictionary keys use the names.
        w.Int(static_cast<int64_t>(value));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        w.Int(static_cast<int64_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        // Kept apart from the signed case because a uint64_t above the signed maximum would come
        // out negative.
        w.UInt(static_cast<uint64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        w.Float(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        w.Double(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.String(value);
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        detail::WriteFloats<2>(w, value);
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        detail::WriteFloats<3>(w, value);
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        detail::WriteFloats<4>(w, value);
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        // Puts the components in the x, y, z, w order that ReadValue expects, whatever order glm
        // stores them in.
        detail::WriteFloats<4>(w, glm::vec4(value.x, value.y, value.z, value.w));
    } else if constexpr (detail::IsVector<T>::value || detail::IsStdArray<T>::value) {
        w.BeginArray();
        for (const auto& e : value) WriteValue(w, e);
        w.EndArray();
    } else if constexpr (detail::IsMap<T>::value) {
        w.BeginObject();
        // std::map iterates in key order, so the same content gives the same text each time; enum
        // keys follow their values, not their names.
        for (const auto& [key, entry] : value) {
            w.Key(detail::WriteMapKey(key));
            WriteValue(w, entry);
        }
        w.EndObject();
    } else if constexpr (detail::IsOptional<T>::value) {
        if (value) {
            WriteValue(w, *value);
        } else {
            // The key has already been written by then, so a value must follow; null reads back as
            // an empty optional.
            w.Null();
        }
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        // Records are never absent in the save: a missing one is written as its defaults.
        if (value) {
            WriteValue(w, *value);
        } else {
            // After a save and a load, a null pointer therefore comes back as an object holding
            // the defaults.
            WriteValue(w, typename T::element_type{});
        }
    } else if constexpr (Record<T>) {
        WriteRecord(w, value);
    } else {
        // The type's own writer, the counterpart of ReadField; a type that fits no branch and has
        // no such function fails to compile.
        WriteField(w, value);
    }
}

}  // namespace engine

// Readers of reference fields, found by argument lookup from ReadValue.
#include "engine/serialization/RefCodec.h"
