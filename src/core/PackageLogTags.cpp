/*
 * Translates between package tags and their text through one table, searched in either direction.
 * The logger finds a tag's switches by this text and LoggerConfig reads tags back from it, so
 * changing a spelling here also changes which configuration entries are accepted.
 */
#include "core/PackageLogTags.h"

#include <array>
#include <utility>

namespace ZizivodiVuruv::Logging {
namespace {

// A new enumerator needs a row here and a larger count. Without a row it is written as "Unknown"
// and the configuration cannot name it.
constexpr std::array<std::pair<PackageLogTags, std::string_view>, 14> kNames = {{
    {PackageLogTags::Ads, "Ads"},
    {PackageLogTags::Analytics, "Analytics"},
    {PackageLogTags::Audio, "Audio"},
    {PackageLogTags::Database, "Database"},
    {PackageLogTags::Facebook, "Facebook"},
    {PackageLogTags::Localization, "Localization"},
    {PackageLogTags::Tag6, "Tag6"},
    {PackageLogTags::KVCredits, "KVCredits"},
    {PackageLogTags::Firebase, "Firebase"},
    {PackageLogTags::Webview, "Webview"},
    {PackageLogTags::RemoteConfig, "RemoteConfig"},
    {PackageLogTags::Storage, "Storage"},
    {PackageLogTags::DLC, "DLC"},
    {PackageLogTags::SavedState, "SavedState"},
}};

}  // namespace

std::string_view ToString(PackageLogTags tag) {
    for (const auto& [value, name] : kNames) {
        if (value == tag) return name;
    }
    return "Unknown";
}

std::optional<PackageLogTags> PackageLogTagFromName(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        if (text == name) return value;
    }
    return std::nullopt;
}

}  // namespace ZizivodiVuruv::Logging
