#pragma once
// Limits every remote value passes before it is parsed, matched against a key pattern or kept:
// a value from the network (or from the file it was stored in) is outside input, and a key of
// tens of thousands of characters or a document nested tens of thousands deep would exhaust
// the stack of the pattern matcher, the parser or the schema check.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ZizivodiVuruv::Firebase {

class RemoteValueLimits {
public:
    static constexpr size_t MaxKeyLength = 256;
    static constexpr size_t MaxValueBytes = 256u << 10;
    static constexpr size_t MaxDepth = 32;

    // Why the key or its value is over a limit, or nothing.
    static std::optional<std::string> Violation(std::string_view key, std::string_view text);
    // How deep arrays and objects nest in a JSON text (brackets inside strings do not count);
    // the count stops once it passes `stopAfter`.
    static size_t NestingDepth(std::string_view text, size_t stopAfter = MaxDepth);
    // The key as a log line may show it: cut to its first characters when it is long.
    static std::string ShownKey(std::string_view key);
};

}  // namespace ZizivodiVuruv::Firebase
