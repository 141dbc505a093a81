#pragma once
// How deep a JSON text nests, checked before it is parsed. The parser itself keeps its own
// stack, but copying a parsed value, writing it back to text and every reader that walks it
// recurse: a value nested tens of thousands deep would overflow the thread's stack there. So
// whatever comes from a file or from outside is measured first, by a scan that never recurses.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Deeper than any designer file or remote value the game reads.
inline constexpr size_t MaxJsonDepth = 64;

// How deep arrays and objects nest in the text (brackets inside strings do not count); the
// count stops once it passes `stopAfter`.
inline size_t JsonNestingDepth(std::string_view text, size_t stopAfter = MaxJsonDepth) {
    size_t depth = 0;
    size_t deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > stopAfter) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// Throws std::runtime_error "<what> nests deeper than <max> levels" for a text that does.
inline void CheckJsonDepth(std::string_view text, std::string_view what, size_t maxDepth = MaxJsonDepth) {
    if (JsonNestingDepth(text, maxDepth) > maxDepth)
        throw std::runtime_error(std::string(what) + " nests deeper than " + std::to_string(maxDepth) +
                                 " levels");
}

}  // namespace engine
