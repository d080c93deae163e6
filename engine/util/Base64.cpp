#include "engine/util/Base64.h"

#include <openssl/evp.h>

namespace engine {

namespace {

// OpenSSL counts in int; working in chunks keeps any length in range.
constexpr size_t kEncodeChunk = 3 * (1 << 20);
constexpr size_t kDecodeChunk = 4 * (1 << 20);

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '+' || c == '/';
}

/// The number of padding characters, or nullopt when the text is not well formed.
std::optional<size_t> CheckText(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    for (size_t i = 0; i < text.size() - padding; ++i) {
        if (!IsAlphabet(text[i])) return std::nullopt;
    }
    return padding;
}

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t at = 0; at < bytes.size(); at += kEncodeChunk) {
        std::string_view chunk = bytes.substr(at, kEncodeChunk);
        std::string out((chunk.size() + 2) / 3 * 4 + 1, '\0');
        int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), Bytes(chunk),
                                      static_cast<int>(chunk.size()));
        text.append(out.data(), static_cast<size_t>(written));
    }
    return text;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    auto padding = CheckText(text);
    if (!padding) return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t at = 0; at < text.size(); at += kDecodeChunk) {
        std::string_view chunk = text.substr(at, kDecodeChunk);
        std::string out(chunk.size() / 4 * 3, '\0');
        int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), Bytes(chunk),
                                      static_cast<int>(chunk.size()));
        if (written < 0) return std::nullopt;
        bytes.append(out.data(), static_cast<size_t>(written));
    }
    // The decoder writes a zero byte for every padding character; they are not data.
    bytes.resize(bytes.size() - *padding);
    return bytes;
}

}  // namespace engine
