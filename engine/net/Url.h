#pragma once
// Pieces of addresses, and web addresses as outside input: whether a text is a well-formed
// absolute address, whether it is one the game may hand to a browser (https), and the escaping
// of form values.
#include <string>
#include <string_view>

namespace engine {

class Url {
public:
    // Percent-encodes every byte except A-Z a-z 0-9 - _ ~, so the text stays one path segment
    // or one query value whatever it holds ("/", "?", "&", "#", blanks, non-ASCII). Dots are
    // encoded too, so that "." or ".." cannot become a dot segment that climbs the path.
    static std::string Escape(std::string_view text);
    // A scheme ("[a-z][a-z0-9+.-]*:"), then for http and https "//" and a host of letters, digits,
    // dots and hyphens (and an optional port); no blanks, control characters or characters an
    // address must escape ('<', '>', '"', '{', '}', '|', '\', '^', '`') anywhere.
    static bool IsWellFormedAbsolute(std::string_view text);
    // Well-formed and of the scheme https.
    static bool IsHttps(std::string_view text);
    // Form escaping of a value: its UTF-8 bytes one by one; a space becomes "+"; bytes below 32 or
    // above 126 and @ & ; : < > = ? " ' / \ ! # % + $ , { } | ^ [ ] ` become "%" and two
    // lower-case hexadecimal digits; every other byte stays.
    static std::string FormEscape(std::string_view value);
};

}  // namespace engine
