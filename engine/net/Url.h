#pragma once
// Pieces of addresses.
#include <string>
#include <string_view>

namespace engine {

class Url {
public:
    // Percent-encodes every byte except A-Z a-z 0-9 - _ ~, so the text stays one path segment
    // or one query value whatever it holds ("/", "?", "&", "#", blanks, non-ASCII). Dots are
    // encoded too, so that "." or ".." cannot become a dot segment that climbs the path.
    static std::string Escape(std::string_view text);
};

}  // namespace engine
