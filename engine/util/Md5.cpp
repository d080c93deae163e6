/*
 * Computes MD5 digests through OpenSSL's one-call EVP_Digest.
 */
#include "engine/util/Md5.h"

#include "engine/Log.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <openssl/evp.h>

namespace engine {

std::array<uint8_t, 16> Md5::Digest(std::string_view bytes) {
    std::array<uint8_t, 16> digest{};
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_md5(), nullptr) != 1) {
        Log::Error("Md5: the digest of {} bytes failed", bytes.size());
        // A failed digest is all zeros, so HexDigest then gives 32 zeros; callers get no other
        // sign than the log.
        digest.fill(0);
    }
    return digest;
}

std::string Md5::HexDigest(std::string_view bytes) {
    return fmt::format("{:02x}", fmt::join(Digest(bytes), ""));
}

}  // namespace engine
