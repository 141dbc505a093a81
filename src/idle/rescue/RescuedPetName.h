#pragma once
// What a typed pet name may be: literal text of at most MaxLength characters (code points),
// without control characters or broken UTF-8, without spaces at either end. The name is shown
// in texts as it stands, so it is never read as a pattern.
#include <string>

namespace Voredude::Idle::Rescue {

struct RescuedPetName {
    static constexpr int MaxLength = 16;
    // The cleaned name; empty when nothing printable is left.
    static std::string Clean(const std::string& typed);
};

}  // namespace Voredude::Idle::Rescue
