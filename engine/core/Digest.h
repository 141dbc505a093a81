#pragma once
// Digests of byte strings as lower-case hexadecimal text (OpenSSL libcrypto).
#include <cstdint>
#include <span>
#include <string>

namespace engine {

std::string Md5Hex(std::span<const uint8_t> bytes);
std::string Sha256Hex(std::span<const uint8_t> bytes);

}  // namespace engine
