#pragma once
// Where bundles live, and the checks that keep every file the loaders open inside those roots.
// Built-in bundles: <streaming assets>/<bundle folder>/<name>; downloaded bundles:
// <persistent data>/<bundle folder>/<name>, with the application's bundle folder (AppIdentity). A bundle is a
// folder; the bundle "file extension" is empty, the same for both roots.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct BundlePaths {
    static constexpr const char* kExtension = "";

    // A bundle name is one path component: IsSafeRelativePath and no '/'.
    static bool IsValidBundleName(std::string_view name);
    static std::filesystem::path StreamingRoot();
    static std::filesystem::path DownloadRoot();
    // The bundle's folder below the root; none for an invalid name.
    static std::optional<std::filesystem::path> LocalBundlePath(std::string_view name);
    static std::optional<std::filesystem::path> DownloadedBundlePath(std::string_view name);
    // Whether the path (after resolving "..", and links that exist) lies inside one of the roots.
    static bool IsInsideBundleRoots(const std::filesystem::path& path);
    static bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path);
};

}  // namespace engine
