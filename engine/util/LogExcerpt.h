#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// What of a text that may be huge (a whole save, a reply) goes into a log line: the text
/// itself when it is short, else its first maxBytes (never cutting a UTF-8 character in two)
/// followed by "... (N bytes in all)".
std::string LogExcerpt(std::string_view text, size_t maxBytes = 2000);

}  // namespace engine
