/*
 * Turns typed text into a name that can be shown and stored. Clean walks the bytes with Decode,
 * drops broken sequences and control characters, then trims and caps what is left by code points,
 * so a multi-byte character is never cut in half.
 */
#include "idle/rescue/RescuedPetName.h"

#include <cstdint>
#include <vector>

namespace Voredude::Idle::Rescue {

namespace {

// Decodes one UTF-8 sequence at `at`; false for a broken or overlong one (then `length` is 1).
bool Decode(const std::string& text, size_t at, uint32_t& codePoint, size_t& length) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    // Set before any check, so a failed decode makes Clean skip one byte and try again at the
    // next.
    length = 1;
    if (first < 0x80) {
        codePoint = first;
        return true;
    }
    size_t extra = 0;
    uint32_t value = 0, minimum = 0;
    // The first byte gives the number of continuation bytes and the top bits. For C3 A9, 0xC3 &
    // 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9.
    if ((first & 0xE0) == 0xC0) {
        extra = 1, value = first & 0x1F, minimum = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        extra = 2, value = first & 0x0F, minimum = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        extra = 3, value = first & 0x07, minimum = 0x10000;
    } else {
        return false;
    }
    // The sequence is cut off by the end of the text.
    if (at + extra >= text.size()) return false;
    for (size_t i = 1; i <= extra; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return false;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // The minimum refuses overlong forms: C0 80 decodes to 0, below 0x80. Surrogates and values
    // past U+10FFFF are no characters either.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    codePoint = value;
    length = extra + 1;
    return true;
}

bool IsControl(uint32_t c) {
    // C0 and C1 controls, DEL, and the line and paragraph separators.
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

bool IsSpace(uint32_t c) {
    // The range also takes in the zero-width space U+200B, so a name made of those alone comes out
    // empty.
    return c == ' ' || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B);
}

}  // namespace

std::string RescuedPetName::Clean(const std::string& typed) {
    // The kept characters, each as its bytes and whether it is a space.
    std::vector<std::pair<std::string, bool>> kept;
    for (size_t at = 0; at < typed.size();) {
        uint32_t codePoint = 0;
        size_t length = 1;
        const bool valid = Decode(typed, at, codePoint, length);
        if (valid && !IsControl(codePoint)) kept.emplace_back(typed.substr(at, length), IsSpace(codePoint));
        at += length;
    }
    size_t begin = 0, end = kept.size();
    while (begin < end && kept[begin].second) ++begin;
    while (end > begin && kept[end - 1].second) --end;
    // The cut can leave a space at the end, hence the second trim: 15 letters, a space and a
    // letter are cut to 16, then trimmed to 15.
    if (end - begin > static_cast<size_t>(MaxLength)) end = begin + MaxLength;
    while (end > begin && kept[end - 1].second) --end;
    std::string result;
    for (size_t i = begin; i < end; ++i) result += kept[i].first;
    return result;
}

}  // namespace Voredude::Idle::Rescue
