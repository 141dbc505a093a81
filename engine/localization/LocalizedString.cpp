/*
 * Checks that a reference carries a usable name or identifier for its kind and returns the reason
 * when it does not; whether such a table exists is not looked up.
 */
#include "engine/localization/LocalizedString.h"

#include <algorithm>
#include <cctype>

namespace engine::localization {

std::string TableReference::Validate() const {
    switch (kind) {
        case Kind::Name:
            // all_of is true for an empty range, so an empty name is refused like one of blanks
            // only.
            if (std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); })) {
                return "Table Collection Name can not be null or empty.";
            }
            return {};
        case Kind::Guid:
            if (std::all_of(guid.begin(), guid.end(), [](char c) { return c == '0' || c == '-'; })) {
                return "Must use a valid Table Collection Name Guid, can not be Empty.";
            }
            return {};
        case Kind::Empty:
            break;
    }
    return "Empty Table Reference. Must contain a Guid or Table Collection Name";
}

}  // namespace engine::localization
