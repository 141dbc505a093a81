/*
 * Builds the logger's switch lists, either from the package defaults or from parsed JSON. FromJson
 * replaces the default package entries with those in the data and does not merge the two. Repeated
 * tags pass through here and are rejected by the Logger constructor.
 */
#include "core/LoggerConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace ZizivodiVuruv::Logging {
namespace {

// The default applies only to an absent key; a switch that is present but null or not a boolean
// throws.
void ReadSwitches(const nlohmann::json& entry, ILoggerActiveTag& tag) {
    tag.IsLogActive = entry.value("IsLogActive", true);
    tag.IsWarningLogActive = entry.value("IsWarningLogActive", true);
    tag.IsErrorLogActive = entry.value("IsErrorLogActive", true);
    tag.IsExceptionLogActive = entry.value("IsExceptionLogActive", true);
}

}  // namespace

std::vector<PackagesActiveTag> LoggerConfig::DefaultPackagesActiveTags() {
    std::vector<PackagesActiveTag> tags;
    // Storage and SavedState are not listed, so under the defaults they have no entry and are
    // written at every level.
    for (PackageLogTags tag :
         {PackageLogTags::Ads, PackageLogTags::Analytics, PackageLogTags::Audio, PackageLogTags::Database,
          PackageLogTags::Facebook, PackageLogTags::Firebase, PackageLogTags::Localization,
          PackageLogTags::Webview, PackageLogTags::Tag6, PackageLogTags::KVCredits,
          PackageLogTags::RemoteConfig, PackageLogTags::DLC}) {
        PackagesActiveTag entry;
        entry.Tag = tag;
        tags.push_back(entry);
    }
    return tags;
}

LoggerConfig LoggerConfig::FromJson(const nlohmann::json& data) {
    LoggerConfig config;
    // Without this, an "Ads" entry in the data would join the default "Ads" entry and the Logger
    // constructor would throw.
    config.PackagesActiveTags.clear();
    // A null array counts as absent.
    if (auto it = data.find("PackagesActiveTags"); it != data.end() && !it->is_null()) {
        for (const auto& entry : *it) {
            PackagesActiveTag tag;
            const auto name = entry.at("Tag").get<std::string>();
            auto value = PackageLogTagFromName(name);
            if (!value) throw std::invalid_argument("Unknown package log tag '" + name + "'");
            tag.Tag = *value;
            ReadSwitches(entry, tag);
            config.PackagesActiveTags.push_back(tag);
        }
    }
    if (auto it = data.find("GameActiveTags"); it != data.end() && !it->is_null()) {
        for (const auto& entry : *it) {
            GameActiveTag tag;
            // Any text is accepted. A package tag's name works too: "Storage" here switches
            // PackageLogTags::Storage, because the logger looks tags up by text.
            tag.Tag = entry.at("Tag").get<std::string>();
            ReadSwitches(entry, tag);
            config.GameActiveTags.push_back(tag);
        }
    }
    return config;
}

}  // namespace ZizivodiVuruv::Logging
