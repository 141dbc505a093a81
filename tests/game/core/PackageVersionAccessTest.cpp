/*
 * Checks a list of package names and versions, either read from a resource folder or given
 * directly, and how a version is looked up by name. An unknown name gives an empty optional, while
 * a missing resource throws.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "core/PackageVersionAccess.h"

namespace {

using ZizivodiVuruv::Logging::PackageVersionAccess;
using ZizivodiVuruv::Logging::PackageVersionInfo;

TEST(PackageVersionAccess, ShippedListNamesTheApplicationAndOfferBundles) {
    auto access = PackageVersionAccess::LoadFromResources(PETSHOP_SOURCE_DATA_DIR);
    // These values must match the shipped resource, so changing a version there means updating
    // this test.
    EXPECT_EQ(access.GetVersionForPackage("Application"), "1.4.1");
    EXPECT_EQ(access.GetVersionForPackage("com.zizivodivuruv.offer-bundles"), "1.0.0");
    EXPECT_EQ(access.GetVersionForPackage("com.zizivodivuruv.unknown"), std::nullopt);
}

TEST(PackageVersionAccess, LookupIsExactAndTakesTheFirstEntry) {
    // Duplicates are kept, not merged: iteration returns both "Application" entries in their given
    // order, while lookup stops at the first, 2.0.0. Case and trailing spaces count.
    PackageVersionAccess access({{"Application", "2.0.0"}, {"Application", "9.9.9"}, {"Audio", "1.1.0"}});
    EXPECT_EQ(access.GetVersionForPackage("Application"), "2.0.0");
    EXPECT_EQ(access.GetVersionForPackage("application"), std::nullopt);
    EXPECT_EQ(access.GetVersionForPackage("Application "), std::nullopt);
    std::vector<std::string> names;
    for (const PackageVersionInfo& info : access) names.push_back(info.PackageName);
    EXPECT_EQ(names, (std::vector<std::string>{"Application", "Application", "Audio"}));
}

TEST(PackageVersionAccess, MissingResourceFails) {
    EXPECT_THROW(
        PackageVersionAccess::LoadFromResources(std::filesystem::temp_directory_path() / "no-such-folder"),
        std::runtime_error);
}

}  // namespace
