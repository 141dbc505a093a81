#pragma once
// Text comparison without regard to case, for names that designers and remote data write in
// any case (ASCII letters only; other bytes must match exactly).
#include <algorithm>
#include <cctype>
#include <string_view>

namespace engine {

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace engine
