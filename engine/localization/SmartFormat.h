#pragma once
// Named placeholders in localized texts: "{name}" takes the argument of that name. "{{" and
// "}}" stand for single braces. A placeholder without an argument, or an unclosed brace,
// is a FormatError: the caller decides what to show instead.
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::localization {

using Arguments = std::unordered_map<std::string, std::string>;

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string FormatNamed(std::string_view text, const Arguments& arguments);

}  // namespace engine::localization
