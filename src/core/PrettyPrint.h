#pragma once
// Rich-text colouring and bold for log lines. Main thread use is the norm; a lock keeps the
// shared buffer and colour cache sound if a line is built elsewhere.
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace ZizivodiVuruv::Logging {

class PrettyPrint {
public:
    PrettyPrint() = delete;

    static std::string Red(std::string_view text);     // FF0000
    static std::string Green(std::string_view text);   // 00FF00
    static std::string Yellow(std::string_view text);  // FFEB04
    // "<color=#RRGGBB>" + text + "</color>", each channel 0..1 times 255, rounded.
    static std::string Paint(std::string_view text, engine::Color colour);
    // "<b>" + text + "</b>".
    static std::string Bold(std::string_view text);
};

}  // namespace ZizivodiVuruv::Logging
