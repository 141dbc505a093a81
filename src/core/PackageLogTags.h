#pragma once
// The fixed tags of the maker's libraries. A tag is written by its name.
#include <optional>
#include <string_view>

namespace ZizivodiVuruv::Logging {

enum class PackageLogTags {
    Ads = 0,
    Analytics = 1,
    Audio = 2,
    Database = 3,
    Facebook = 4,
    Localization = 5,
    Tag6 = 6,  // kept for its place in the list; nothing logs with it
    KVCredits = 7,
    Firebase = 8,
    Webview = 9,
    RemoteConfig = 10,
    Storage = 11,
    DLC = 12,
    SavedState = 13,
};

// The tag's name, such as "RemoteConfig".
std::string_view ToString(PackageLogTags tag);
// The tag of that exact name, if there is one.
std::optional<PackageLogTags> PackageLogTagFromName(std::string_view name);

}  // namespace ZizivodiVuruv::Logging
