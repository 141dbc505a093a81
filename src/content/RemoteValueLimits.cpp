/*
 * Turns three limits into one readable verdict, cheapest check first, so the nesting scan only
 * meets text of at most 262144 bytes.
 */
#include "content/RemoteValueLimits.h"

#include "engine/core/JsonLimits.h"

namespace ZizivodiVuruv::Firebase {

size_t RemoteValueLimits::NestingDepth(std::string_view text, size_t stopAfter) {
    return engine::JsonNestingDepth(text, stopAfter);
}

std::optional<std::string> RemoteValueLimits::Violation(std::string_view key, std::string_view text) {
    if (key.size() > MaxKeyLength) {
        return "the key has " + std::to_string(key.size()) + " characters, more than " +
               std::to_string(MaxKeyLength);
    }
    if (text.size() > MaxValueBytes) {
        return "the value has " + std::to_string(text.size()) + " bytes, more than " +
               std::to_string(MaxValueBytes);
    }
    // The count may stop just past MaxDepth, so it serves this comparison and not as the true
    // depth: 32 levels pass, 33 fail.
    if (NestingDepth(text) > MaxDepth) {
        return "the value nests deeper than " + std::to_string(MaxDepth) + " levels";
    }
    return std::nullopt;
}

std::string RemoteValueLimits::ShownKey(std::string_view key) {
    constexpr size_t shown = 64;
    // A key of 64 characters comes back whole; one of 65 becomes 64 plus the dots.
    if (key.size() <= shown) return std::string(key);
    return std::string(key.substr(0, shown)) + "...";
}

}  // namespace ZizivodiVuruv::Firebase
