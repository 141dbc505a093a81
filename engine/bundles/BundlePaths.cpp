/*
 * Builds the folder paths of bundles from the application's identity and tests whether a path lies
 * below them. Names are checked before they are joined to a root, and whole paths are compared
 * after both sides have been resolved.
 */
#include "engine/bundles/BundlePaths.h"

#include "engine/core/AppIdentity.h"
#include "engine/core/Folders.h"

namespace engine {

namespace fs = std::filesystem;

bool BundlePaths::IsValidBundleName(std::string_view name) {
    return IsSafeRelativePath(name) && name.find('/') == std::string_view::npos;
}

fs::path BundlePaths::StreamingRoot() {
    return Folders::StreamingAssetsPath() / GetAppIdentity().bundleFolder;
}

fs::path BundlePaths::DownloadRoot() {
    return Folders::PersistentDataPath() / GetAppIdentity().bundleFolder;
}

std::optional<fs::path> BundlePaths::LocalBundlePath(std::string_view name) {
    if (!IsValidBundleName(name)) return std::nullopt;
    return StreamingRoot() / (std::string(name) + kExtension);
}

std::optional<fs::path> BundlePaths::DownloadedBundlePath(std::string_view name) {
    if (!IsValidBundleName(name)) return std::nullopt;
    return DownloadRoot() / (std::string(name) + kExtension);
}

// Compares component by component, so /data/Bundles2/ui is not inside /data/Bundles though the
// text begins the same. The root counts as inside itself, and a path that cannot be resolved
// counts as outside.
bool BundlePaths::IsInside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    // The weak form also takes paths whose last parts do not exist yet.
    auto base = fs::weakly_canonical(root, ec);
    if (ec) return false;
    auto target = fs::weakly_canonical(path, ec);
    if (ec) return false;
    auto b = base.begin(), t = target.begin();
    for (; b != base.end(); ++b, ++t) {
        if (b->empty()) continue;  // a trailing separator of the root
        if (t == target.end() || *b != *t) return false;
    }
    return true;
}

bool BundlePaths::IsInsideBundleRoots(const fs::path& path) {
    return IsInside(StreamingRoot(), path) || IsInside(DownloadRoot(), path);
}

}  // namespace engine
