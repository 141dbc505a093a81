#pragma once
// Versions of the maker's packages and of the application, as built. The data migration
// compares them with the versions a database has seen.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZizivodiVuruv::Logging {

struct PackageVersionInfo {
    std::string PackageName;
    std::string PackageVersion;
};

class PackageVersionAccess {
public:
    explicit PackageVersionAccess(std::vector<PackageVersionInfo> infos) : infos(std::move(infos)) {}

    // Reads the built-in resource "PackageVersionInfos" (resources/PackageVersionInfos.json
    // under the data folder: an array of { "PackageName", "PackageVersion" }). Throws
    // std::runtime_error when it is missing, and the JSON reader's error when malformed.
    static PackageVersionAccess LoadFromResources(const std::filesystem::path& dataFolder);

    // The version of the first entry of exactly that name, if any.
    std::optional<std::string> GetVersionForPackage(std::string_view packageName) const;

    // The entries in list order.
    auto begin() const { return infos.begin(); }
    auto end() const { return infos.end(); }

private:
    std::vector<PackageVersionInfo> infos;
};

}  // namespace ZizivodiVuruv::Logging
