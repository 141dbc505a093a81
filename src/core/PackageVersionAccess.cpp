/*
 * Reads a JSON list of package names and versions into memory and answers lookups by exact name.
 * File order and repeated names are kept, so the earliest entry wins a lookup.
 */
#include "core/PackageVersionAccess.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace ZizivodiVuruv::Logging {

PackageVersionAccess PackageVersionAccess::LoadFromResources(const std::filesystem::path& dataFolder) {
    const auto path = dataFolder / "resources" / "PackageVersionInfos.json";
    std::ifstream file(path);
    if (!file) throw std::runtime_error("Resource 'PackageVersionInfos' not found at " + path.string());
    const auto data = nlohmann::json::parse(file);
    std::vector<PackageVersionInfo> infos;
    for (const auto& entry : data) {
        // A missing key or a value that is not text throws, so a partly read list is never
        // returned.
        infos.push_back(
            {entry.at("PackageName").get<std::string>(), entry.at("PackageVersion").get<std::string>()});
    }
    return PackageVersionAccess(std::move(infos));
}

std::optional<std::string> PackageVersionAccess::GetVersionForPackage(std::string_view packageName) const {
    for (const auto& info : infos) {
        if (info.PackageName == packageName) return info.PackageVersion;
    }
    return std::nullopt;
}

}  // namespace ZizivodiVuruv::Logging
