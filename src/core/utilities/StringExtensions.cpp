/*
 * Implements the case changes and the colour tag as functions that build a new string and leave
 * their input untouched. Case conversion works byte by byte through the C library.
 */
#include "core/utilities/StringExtensions.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Voredude::Utilities {

std::string StringExtensions::FirstCharToUpper(const char* input) {
    // The null check must come first, because building a string_view from a null pointer is
    // undefined.
    if (!input) throw std::invalid_argument("input");
    return FirstCharToUpper(std::string_view(input));
}

std::string StringExtensions::FirstCharToUpper(std::string_view input) {
    if (input.empty()) throw std::invalid_argument("input cannot be empty");
    std::string out(input);
    // The cast to unsigned char is needed because toupper is undefined for negative char values
    // other than EOF.
    out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

std::string StringExtensions::FromPascalToSnake(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 4);
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // Skipping index 0 keeps a leading capital from producing a leading underscore.
        if (i > 0 && std::isupper(c)) out += '_';
        out += static_cast<char>(std::tolower(c));
    }
    return out;
}

std::string RichTextExtensions::WithColor(std::string_view text, engine::Color color) {
    // Clamps before scaling so each channel fits two hex digits: 0.5 gives 127.5, rounded to 128
    // and printed as 80, while 1.7 gives FF.
    auto channel = [](float v) {
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<unsigned>(std::lround(v * 255.0f));
    };
    // Eight digits and the terminator take nine bytes, so the buffer holds the whole text.
    char hex[10];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b),
                  channel(color.a));
    return "<color=#" + std::string(hex) + ">" + std::string(text) + "</color>";
}

}  // namespace Voredude::Utilities
