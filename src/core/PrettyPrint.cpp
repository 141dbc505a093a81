/*
 * Wraps text in rich-text colour and bold tags. Paint and Bold assemble their result in one shared
 * buffer under one lock and return a copy; the named colours go through Paint.
 */
#include "core/PrettyPrint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace ZizivodiVuruv::Logging {
namespace {

struct Shared {
    std::mutex mutex;
    std::string buffer;
    std::vector<std::pair<engine::Color, std::string>> hexCache;
};

Shared& State() {
    static Shared shared;
    return shared;
}

int Channel(float value) {
    // Rounded to nearest, ties to even, as colour bytes are made from floats.
    return static_cast<int>(std::nearbyint(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// The caller must hold the lock. The returned reference points into the cache vector, and a later
// insertion may move its elements, so use it before the next call.
const std::string& Hex(Shared& s, engine::Color colour) {
    for (const auto& [cached, hex] : s.hexCache) {
        if (cached == colour) return hex;
    }
    // Six hex digits and the terminating zero.
    char text[7];
    std::snprintf(text, sizeof text, "%02X%02X%02X", Channel(colour.r), Channel(colour.g), Channel(colour.b));
    return s.hexCache.emplace_back(colour, text).second;
}

}  // namespace

std::string PrettyPrint::Red(std::string_view text) {
    return Paint(text, engine::Color(1, 0, 0));
}
std::string PrettyPrint::Green(std::string_view text) {
    return Paint(text, engine::Color(0, 1, 0));
}
std::string PrettyPrint::Yellow(std::string_view text) {
    return Paint(text, engine::Color(1, 0.92156863f, 0.015686275f));
}

std::string PrettyPrint::Paint(std::string_view text, engine::Color colour) {
    Shared& s = State();
    // This mutex cannot be locked twice by one thread, so Red, Green and Yellow must not take it
    // before calling Paint.
    std::lock_guard lock(s.mutex);
    s.buffer.clear();
    s.buffer += "<color=#";
    s.buffer += Hex(s, colour);
    s.buffer += '>';
    s.buffer += text;
    s.buffer += "</color>";
    return s.buffer;
}

std::string PrettyPrint::Bold(std::string_view text) {
    Shared& s = State();
    std::lock_guard lock(s.mutex);
    s.buffer.clear();
    s.buffer += "<b>";
    s.buffer += text;
    s.buffer += "</b>";
    // The copy is made before the lock is released, so another thread cannot change the text being
    // returned.
    return s.buffer;
}

}  // namespace ZizivodiVuruv::Logging
