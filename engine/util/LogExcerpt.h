#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// What of a text from outside (a reply, a save, a stored value, a content file's text) goes
/// into a log line: the text itself when it is short, else its first maxBytes (never cutting
/// a UTF-8 character in two) followed by "... (N bytes in all)". Control characters are
/// written as escapes ("\n", "\t", "\r", "\u0000"), so such a text can neither end a log line
/// early nor put a NUL or a terminal sequence into the log.
std::string LogExcerpt(std::string_view text, size_t maxBytes = 2000);

}  // namespace engine
