/*
 * Turns version text into numbers and pre-release identifiers, then orders two such values. Parse
 * peels the text from the right: build metadata is checked and dropped, the pre-release part is
 * split into identifiers, and what is left becomes one to three numbers. Malformed text ends in
 * std::invalid_argument quoting the whole input. The comparison relies on Parse having admitted
 * only non-empty identifiers.
 */
#include "persistence/SemanticVersion.h"

#include <stdexcept>

namespace ZizivodiVuruv::Database {

namespace {

bool IsDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

uint64_t Number(std::string_view part, std::string_view whole) {
    // Eighteen digits at most keeps the value below 10^18, so the uint64_t sum cannot overflow. An
    // empty part, as in "1..2" or "1.", fails here too.
    if (!IsDigits(part) || part.size() > 18)
        throw std::invalid_argument("not a version: \"" + std::string(whole) + "\"");
    uint64_t value = 0;
    for (char c : part) value = value * 10 + static_cast<uint64_t>(c - '0');
    return value;
}

bool IsIdentifier(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

SemanticVersion SemanticVersion::Parse(std::string_view text) {
    std::string_view s = text;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // The build part must go first, since it may itself hold '-' or '.': in "1.0+a-b" the dash
    // would otherwise start a pre-release.
    if (auto plus = s.find('+'); plus != std::string_view::npos) {
        std::string_view build = s.substr(plus + 1);
        size_t start = 0;
        while (true) {
            size_t dot = build.find('.', start);
            // Without a further dot the count is huge and substr stops at the end of the text. A
            // trailing dot, as in "1.0+a.", leaves an empty identifier, which is refused.
            if (!IsIdentifier(build.substr(start, dot - start))) {
                throw std::invalid_argument("not a version: \"" + std::string(text) + "\"");
            }
            if (dot == std::string_view::npos) break;
            start = dot + 1;
        }
        s = s.substr(0, plus);
    }
    SemanticVersion v;
    // Only the first dash separates; later ones belong to identifiers, so "1.0-rc-1" gives the
    // single identifier "rc-1".
    if (auto dash = s.find('-'); dash != std::string_view::npos) {
        std::string_view pre = s.substr(dash + 1);
        size_t start = 0;
        while (true) {
            size_t dot = pre.find('.', start);
            std::string_view id = pre.substr(start, dot - start);
            if (!IsIdentifier(id))
                throw std::invalid_argument("not a version: \"" + std::string(text) + "\"");
            v.preRelease_.emplace_back(id);
            if (dot == std::string_view::npos) break;
            start = dot + 1;
        }
        s = s.substr(0, dash);
    }
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t dot = s.find('.', start);
        parts.push_back(s.substr(start, dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // The loop pushes at least one part, even for empty text, so parts[0] exists.
    if (parts.size() > 3) throw std::invalid_argument("not a version: \"" + std::string(text) + "\"");
    v.major_ = Number(parts[0], text);
    if (parts.size() > 1) v.minor_ = Number(parts[1], text);
    if (parts.size() > 2) v.patch_ = Number(parts[2], text);
    return v;
}

std::strong_ordering SemanticVersion::operator<=>(const SemanticVersion& o) const {
    if (auto c = major_ <=> o.major_; c != 0) return c;
    if (auto c = minor_ <=> o.minor_; c != 0) return c;
    if (auto c = patch_ <=> o.patch_; c != 0) return c;
    // A version with a pre-release part comes before the same version without one.
    if (preRelease_.empty() && o.preRelease_.empty()) return std::strong_ordering::equal;
    if (preRelease_.empty()) return std::strong_ordering::greater;
    if (o.preRelease_.empty()) return std::strong_ordering::less;
    for (size_t i = 0; i < preRelease_.size() && i < o.preRelease_.size(); ++i) {
        const auto& a = preRelease_[i];
        const auto& b = o.preRelease_[i];
        bool an = IsDigits(a), bn = IsDigits(b);
        if (an && bn) {
            std::string_view x = a, y = b;  // numerically: without leading zeros, longer is larger
            while (x.size() > 1 && x.front() == '0') x.remove_prefix(1);
            while (y.size() > 1 && y.front() == '0') y.remove_prefix(1);
            // Comparing digits as text avoids any limit on their length: "9" is below "10" by
            // size, and equal sizes compare digit by digit. "01" and "1" tie.
            if (x.size() != y.size()) return x.size() <=> y.size();
            if (auto c = x.compare(y) <=> 0; c != 0) return c;
        } else if (an != bn) {
            return an ? std::strong_ordering::less : std::strong_ordering::greater;  // numbers sort first
        } else if (auto c = a.compare(b) <=> 0; c != 0) {
            return c;
        }
    }
    // All shared identifiers tie, so the longer list is larger: 1.0.0-alpha comes before
    // 1.0.0-alpha.1.
    return preRelease_.size() <=> o.preRelease_.size();
}

}  // namespace ZizivodiVuruv::Database
