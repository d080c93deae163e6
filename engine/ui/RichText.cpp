/*
 * Reads markup in two separate ways. Strip and Measure share Walk, which interprets the known tags
 * and keeps a stack of sizes, while RemoveTags and VisibleLength use a regular expression that
 * drops whatever looks like a tag. An unknown tag therefore survives Strip but not RemoveTags.
 * Text is handled as UTF-8 bytes, and a character is a lead byte with its continuation bytes.
 */
#include "engine/ui/RichText.h"

#include "engine/ui/internal/UiFont.h"
#include "engine/util/Invariant.h"

// Has to come before the include: it selects the PCRE2 functions that work on bytes, as UTF-8
// needs.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <array>
#include <memory>

namespace engine {

namespace {

// Walk swallows these without any effect on size or line breaks; size and br are recognised
// separately.
constexpr std::array<std::string_view, 9> kStyleTags{"b", "i", "u", "s", "sup", "sub", "mark", "color", "alpha"};

// Both views point into the parsed text and are valid only as long as it is.
struct Tag {
    std::string_view name;
    std::string_view value;
    bool closing = false;
};

// A tag starting at text[pos] == '<', or nothing when it is not markup we know.
bool ParseTag(std::string_view text, size_t pos, Tag& tag, size_t& end) {
    size_t close = text.find('>', pos);
    // With no closing bracket the caller shows the opening one as an ordinary character.
    if (close == std::string_view::npos) return false;
    std::string_view body = text.substr(pos + 1, close - pos - 1);
    tag = Tag{};
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    size_t eq = body.find('=');
    // Without an equals sign eq is npos, and substr then takes the whole body as the name.
    tag.name = body.substr(0, eq);
    if (eq != std::string_view::npos) tag.value = body.substr(eq + 1);
    if (tag.value.size() >= 2 && (tag.value.front() == '"' || tag.value.front() == '\'')) tag.value = tag.value.substr(1, tag.value.size() - 2);
    bool known = tag.name == "size" || tag.name == "br" ||
                 std::find(kStyleTags.begin(), kStyleTags.end(), tag.name) != kStyleTags.end();
    if (!known) return false;
    end = close + 1;
    return true;
}

// Suffixes are tested before signs. With base 40, "150%" and "1.5em" both give 60, and "-10px"
// loses its unit first and gives 30. A number that does not parse counts as 0.
float SizeFrom(std::string_view value, float base) {
    auto number = [](std::string_view v) { return Invariant::ParseFloat(v).value_or(0.0f); };
    if (value.ends_with("%")) return base * number(value.substr(0, value.size() - 1)) / 100.0f;
    if (value.ends_with("em")) return base * number(value.substr(0, value.size() - 2));
    if (value.ends_with("px")) value = value.substr(0, value.size() - 2);
    if (value.starts_with("+") || value.starts_with("-")) return base + number(value);
    return number(value);
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Walks the text: visit(character bytes, size in effect) per visible character and
// newline() at each line break.
template <class Visit, class NewLine>
void Walk(std::string_view text, float baseSize, bool richText, Visit visit, NewLine newline) {
    // The bottom entry is the base size and is never popped, so sizes.back() stays valid even with
    // surplus closing tags.
    std::vector<float> sizes{baseSize};
    size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            Tag tag;
            size_t end = 0;
            if (ParseTag(text, i, tag, end)) {
                if (tag.name == "br") {
                    newline();
                } else if (tag.name == "size") {
                    if (tag.closing) {
                        if (sizes.size() > 1) sizes.pop_back();
                    } else {
                        // Relative sizes start from the base, not the enclosing tag: with base 40,
                        // 50% nested inside 200% is 20.
                        sizes.push_back(SizeFrom(tag.value, baseSize));
                    }
                }
                i = end;
                continue;
            }
        }
        if (text[i] == '\n') {
            newline();
            ++i;
            continue;
        }
        size_t next = i + 1;
        while (next < text.size() && IsContinuationByte(text[next])) ++next;
        visit(text.substr(i, next - i), sizes.back());
        i = next;
    }
}

}  // namespace

std::string RichText::Strip(std::string_view text) {
    std::string out;
    // The visitor ignores sizes, so the base passed here has no influence on the result.
    Walk(text, 1.0f, true, [&](std::string_view ch, float) { out += ch; }, [&] { out += '\n'; });
    return out;
}

namespace {

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};

const pcre2_code* TagPattern() {
    // Compiled once, on first use, and kept. If compiling fails the pointer is null and RemoveTags
    // returns the text unchanged.
    static const std::unique_ptr<pcre2_code, CodeDeleter> code = [] {
        int error = 0;
        PCRE2_SIZE offset = 0;
        return std::unique_ptr<pcre2_code, CodeDeleter>(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(RichText::kTagPattern.data()),
                                                                      RichText::kTagPattern.size(), PCRE2_UTF, &error,
                                                                      &offset, nullptr));
    }();
    return code.get();
}

}  // namespace

std::string RichText::RemoveTags(std::string_view text) {
    const pcre2_code* code = TagPattern();
    if (!code || text.empty()) return std::string(text);
    // Replacing matches with nothing can only shorten the text; the extra byte is for the
    // terminating zero PCRE2 writes. length goes in as the capacity and comes back as the length
    // without that zero.
    std::string out(text.size() + 1, '\0');
    PCRE2_SIZE length = out.size();
    const int result = pcre2_substitute(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                                        PCRE2_SUBSTITUTE_GLOBAL, nullptr, nullptr,
                                        reinterpret_cast<PCRE2_SPTR>(""), 0, reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
    if (result < 0) return std::string(text);  // not UTF-8: nothing counts as markup
    out.resize(length);
    return out;
}

size_t RichText::VisibleLength(std::string_view text) {
    const std::string plain = RemoveTags(text);
    return static_cast<size_t>(std::count_if(plain.begin(), plain.end(), [](char c) { return !IsContinuationByte(c); }));
}

std::string_view RichText::FirstCharacters(std::string_view text, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuationByte(text[i])) continue;
        // Cuts where the next character starts, so a multi-byte character is never split. A count
        // at or beyond the length falls through to the whole text.
        if (seen == count) return text.substr(0, i);
        ++seen;
    }
    return text;
}

std::vector<RichText::Line> RichText::Measure(std::string_view text, float fontSize, bool richText) {
    std::vector<Line> lines(1);
    // Characters of one size are measured together, so the font's kerning between them counts.
    std::string run;
    float runSize = 0.0f;
    auto endRun = [&] {
        // Must use the old runSize, which is why the visitor below ends the run before storing the
        // new size.
        lines.back().width += internal::UiFont::Width(run, runSize);
        run.clear();
    };
    // An empty line is still as high as the size in effect.
    float lineSize = 0.0f;
    auto finish = [&](float fallback) {
        endRun();
        // lineSize is still 0 when the line had no characters, and the fallback then applies.
        lines.back().height = lineSize > 0.0f ? lineSize : fallback;
        lineSize = 0.0f;
    };
    Walk(
        text, fontSize, richText,
        [&](std::string_view character, float size) {
            if (size != runSize) endRun();
            runSize = size;
            run += character;
            lineSize = std::max(lineSize, size);
        },
        [&] {
            // The pending run belongs to the line being left, so it is added before a new line
            // becomes the last one.
            finish(fontSize);
            lines.emplace_back();
        });
    // The last line has no break to close it. Empty text thus gives one line, and text ending in a
    // break gives a final empty one.
    finish(fontSize);
    return lines;
}

}  // namespace engine
