/*
 * Expands placeholders in one pass from left to right and throws at the first one it cannot
 * resolve. Inserted values go straight to the output and are not scanned again, so braces inside
 * an argument stay as they are.
 */
#include "engine/localization/SmartFormat.h"

namespace engine::localization {

std::string FormatNamed(std::string_view text, const Arguments& arguments) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '{') {
            if (i + 1 < text.size() && text[i + 1] == '{') {
                out.push_back('{');
                ++i;
                continue;
            }
            size_t close = text.find('}', i + 1);
            if (close == std::string_view::npos) {
                throw FormatError("unclosed '{' at position " + std::to_string(i) + " in \"" +
                                  std::string(text) + "\"");
            }
            // The name is taken exactly as written, blanks included: "{ a }" looks up " a ", not
            // "a".
            std::string name(text.substr(i + 1, close - i - 1));
            auto it = arguments.find(name);
            if (it == arguments.end()) {
                throw FormatError("no value for the placeholder {" + name + "} in \"" + std::string(text) +
                                  "\"");
            }
            out += it->second;
            i = close;
        } else if (c == '}') {
            // A lone '}' is kept as text, so "a}b" and "a}}b" both give "a}b".
            if (i + 1 < text.size() && text[i + 1] == '}') ++i;
            out.push_back('}');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace engine::localization
