/*
 * Computes a one-shot OpenSSL digest and spells it as lower-case hex, with one shared helper that
 * takes the algorithm as a parameter.
 */
#include "engine/core/Digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace engine {

namespace {

std::string Hex(std::span<const uint8_t> bytes, const EVP_MD* md) {
    // Sized for the largest digest; length receives the bytes really written, 16 for MD5 or 32 for
    // SHA-256.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, md, nullptr))
        throw std::runtime_error("the digest could not be computed");
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first, keeping leading zeros: 0x0a gives "0a".
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 15];
    }
    return text;
}

}  // namespace

std::string Md5Hex(std::span<const uint8_t> bytes) {
    return Hex(bytes, EVP_md5());
}

std::string Sha256Hex(std::span<const uint8_t> bytes) {
    return Hex(bytes, EVP_sha256());
}

}  // namespace engine
