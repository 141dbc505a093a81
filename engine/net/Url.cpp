/*
 * Checks addresses and escapes text byte by byte, without any stored state. IsHttps relies on
 * IsWellFormedAbsolute, which tests the scheme, then every byte, and looks at host and port only
 * for http and https. The two escaping functions differ in the bytes they encode and in the case
 * of their digits, so one cannot replace the other.
 */
#include "engine/net/Url.h"

#include <cctype>

namespace engine {

namespace {

bool Unsafe(unsigned char c) {
    // Covers blanks and control characters below, DEL and all non-ASCII bytes above; with a signed
    // char the latter could be negative.
    if (c <= 0x20 || c >= 0x7f) return true;
    switch (c) {
        case '<':
        case '>':
        case '"':
        case '{':
        case '}':
        case '|':
        case '\\':
        case '^':
        case '`':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string Url::Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // High four bits first: '/' is 0x2F and becomes "%2F".
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

bool Url::IsWellFormedAbsolute(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '.' && c != '-') return false;
        if (std::isupper(c)) return false;
    }
    for (unsigned char c : text)
        if (Unsafe(c)) return false;
    const std::string_view scheme = text.substr(0, colon);
    // Other schemes only need something after the colon: "mailto:a" passes, "mailto:" does not.
    if (scheme != "http" && scheme != "https") return colon + 1 < text.size();
    const std::string_view rest = text.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return false;
    // The found position counts from the start of rest, hence the minus 2: in "//a.b:80/x" the
    // slash is at 8, giving the 6 characters "a.b:80". Without a delimiter the length is huge and
    // substr cuts it at the end.
    const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    const auto port = authority.find(':');
    const std::string_view host = authority.substr(0, port);
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    // This also refuses '@' and '[', so user names and bracketed IPv6 hosts do not pass.
    for (unsigned char c : host)
        if (!std::isalnum(c) && c != '.' && c != '-') return false;
    if (port != std::string_view::npos) {
        const std::string_view digits = authority.substr(port + 1);
        if (digits.empty() || digits.size() > 5) return false;
        for (unsigned char c : digits)
            if (!std::isdigit(c)) return false;
    }
    return true;
}

bool Url::IsHttps(std::string_view text) {
    return text.substr(0, 8) == "https://" && IsWellFormedAbsolute(text);
}

std::string Url::FormEscape(std::string_view value) {
    static const char digits[] = "0123456789abcdef";
    static const std::string_view reserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    std::string out;
    for (unsigned char c : value) {
        // A real plus is in the reserved list, which keeps it distinct from a space: "a+b c"
        // becomes "a%2bb+c".
        if (c == ' ') {
            out += '+';
        } else if (c < 32 || c > 126 || reserved.find(static_cast<char>(c)) != std::string_view::npos) {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace engine
