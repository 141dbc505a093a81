#pragma once
// Switches of the maker's logger per tag and level. A tag without an entry is always
// written.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "core/PackageLogTags.h"

namespace ZizivodiVuruv::Logging {

class ILoggerActiveTag {
public:
    bool IsLogActive = true;
    bool IsWarningLogActive = true;
    bool IsErrorLogActive = true;
    bool IsExceptionLogActive = true;
};

class PackagesActiveTag : public ILoggerActiveTag {
public:
    PackageLogTags Tag = PackageLogTags::Ads;
};

// A tag chosen by game code, such as "InternetConnection".
class GameActiveTag : public ILoggerActiveTag {
public:
    std::string Tag;
};

// Data asset. A default-made config holds the designer defaults: twelve package entries
// with every switch on, no game entries.
struct LoggerConfig {
    std::vector<PackagesActiveTag> PackagesActiveTags = DefaultPackagesActiveTags();
    std::vector<GameActiveTag> GameActiveTags;

    static std::vector<PackagesActiveTag> DefaultPackagesActiveTags();

    // { "PackagesActiveTags": [ { "Tag": "Ads", "IsLogActive": true, ... } ],
    //   "GameActiveTags": [ { "Tag": "InternetConnection", ... } ] }
    // An absent array means no entries; an absent switch is on. Throws on an unknown
    // package tag name or a value of the wrong kind.
    static LoggerConfig FromJson(const nlohmann::json& data);
};

}  // namespace ZizivodiVuruv::Logging
