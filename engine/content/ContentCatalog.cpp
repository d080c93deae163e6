/*
 * Turns catalogue text into bundle records, or into the first problem found. The helpers throw
 * ParseError from whatever depth they are at, and Parse catches it, along with the JSON library's
 * own exceptions, and returns nullopt, so a partly filled catalogue does not get out. Names and
 * paths are checked here because ContentCache joins them to its own folder without looking at them
 * again.
 */
#include "engine/content/ContentCatalog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <set>

namespace engine {

namespace {

using nlohmann::json;

struct ParseError {
    std::string text;
};

// The view is given its length of 2 because a plain literal would end at the NUL, leaving only the
// backslash refused.
bool IsSegment(std::string_view segment) {
    return !segment.empty() && segment != "." && segment != ".." &&
           segment.find_first_of(std::string_view("\\\0", 2)) == std::string_view::npos;
}

bool IsBundleName(std::string_view name) {
    // A leading dot is refused also because ContentCache names its side folders ".incoming-" plus
    // the bundle's name.
    return IsSegment(name) && name.front() != '.' && name.find('/') == std::string_view::npos;
}

// Checks each part between slashes. "zones/Zone2.json" has 16 characters: the parts are 0 to 5 and
// 6 to 16, then start becomes 17 and the loop ends. A doubled slash yields an empty part and
// fails.
bool IsAssetPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || !path.ends_with(".json")) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (!IsSegment(path.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

bool IsHexDigest(std::string_view text) {
    // isxdigit is undefined for negative values, which a plain char can hold, hence the cast.
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::vector<std::string> Strings(const json& list, const std::string& where) {
    if (!list.is_array()) throw ParseError{where + " must be a list of texts"};
    std::vector<std::string> texts;
    for (const auto& item : list) {
        if (!item.is_string()) throw ParseError{where + " must be a list of texts"};
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

// Errors name the bundle by its index until its name has been read, and by its name from then on.
ContentBundle ReadBundle(const json& entry, size_t index) {
    std::string where = "bundle " + std::to_string(index);
    if (!entry.is_object()) throw ParseError{where + " must be an object"};
    ContentBundle bundle;
    auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || !IsBundleName(name->get<std::string>())) {
        throw ParseError{where + ": \"name\" must be one path segment not starting with \".\""};
    }
    bundle.name = name->get<std::string>();
    where = "bundle '" + bundle.name + "'";
    // A missing list reads as empty; a list of the wrong type is an error.
    bundle.labels = Strings(entry.value("labels", json::array()), where + ": \"labels\"");
    auto size = entry.find("size");
    // The library reads 2345.0 as a floating-point number, so it is refused although it is whole.
    if (size == entry.end() || !size->is_number_integer() || size->get<int64_t>() < 0) {
        throw ParseError{where + ": \"size\" must be a whole number of bytes"};
    }
    bundle.size = size->get<int64_t>();
    auto sha = entry.find("sha256");
    if (sha == entry.end() || !sha->is_string() || !IsHexDigest(sha->get<std::string>())) {
        throw ParseError{where + ": \"sha256\" must be 64 hex digits"};
    }
    // Either case is accepted but one is kept, since ContentCache compares digests as plain text.
    bundle.sha256 = Lower(sha->get<std::string>());
    bundle.assets = Strings(entry.value("assets", json::array()), where + ": \"assets\"");
    for (const auto& path : bundle.assets) {
        if (!IsAssetPath(path)) throw ParseError{where + ": asset path '" + path + "' is not a relative .json path"};
    }
    return bundle;
}

std::string VersionText(const json& document) {
    auto version = document.find("version");
    if (version == document.end() || !(version->is_string() || version->is_number())) {
        throw ParseError{"\"version\" must be a text or a number"};
    }
    // The number 7 and the text "7" both give "7", so they count as the same version.
    return version->is_string() ? version->get<std::string>() : version->dump();
}

}  // namespace

bool ContentBundle::HasLabel(std::string_view label) const {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

std::optional<ContentCatalog> ContentCatalog::Parse(std::string_view text, std::string* error) {
    // Text that is not JSON gives a discarded value, which the object check below turns into an
    // error.
    json document = json::parse(text, nullptr, false);
    try {
        if (!document.is_object()) throw ParseError{"not a JSON object"};
        ContentCatalog catalog;
        catalog.name = document.value("name", catalog.name);
        catalog.version = VersionText(document);
        const json bundles = document.value("bundles", json::array());
        if (!bundles.is_array()) throw ParseError{"\"bundles\" must be a list"};
        std::set<std::string> names;
        for (size_t i = 0; i < bundles.size(); ++i) {
            ContentBundle bundle = ReadBundle(bundles[i], i);
            // The name is also the bundle's folder in the cache, so two bundles of one name would
            // replace each other there.
            if (!names.insert(bundle.name).second) throw ParseError{"bundle '" + bundle.name + "' is listed twice"};
            catalog.bundles.push_back(std::move(bundle));
        }
        return catalog;
    } catch (const ParseError& e) {
        if (error) *error = e.text;
    } catch (const json::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

// The pointers lead into this catalogue's own list and hold only while it lives and its bundles
// are not changed.
std::vector<const ContentBundle*> ContentCatalog::BundlesWithLabel(std::string_view label) const {
    std::vector<const ContentBundle*> found;
    for (const auto& bundle : bundles) {
        if (bundle.HasLabel(label)) found.push_back(&bundle);
    }
    return found;
}

}  // namespace engine
