#pragma once
// Text helpers: case changes and rich-text colour tags.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace Voredude::Utilities {

struct StringExtensions {
    // First character upper-cased; an absent text is an argument error ("input"), an empty one
    // the error "input cannot be empty".
    static std::string FirstCharToUpper(const char* input);
    static std::string FirstCharToUpper(std::string_view input);
    // "PetShop" -> "pet_shop", "ABC" -> "a_b_c".
    static std::string FromPascalToSnake(std::string_view text);
};

struct RichTextExtensions {
    // "<color=#RRGGBBAA>" + text + "</color>", upper-case hexadecimal.
    static std::string WithColor(std::string_view text, engine::Color color);
};

}  // namespace Voredude::Utilities
