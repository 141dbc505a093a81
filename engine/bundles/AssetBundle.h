#pragma once
// Our own bundle format: a bundle is a folder holding "manifest.json", which lists its assets
//   { "name": "ui", "assets": [ { "name": "Theme", "type": "json", "file": "Theme.json" } ] }
// and the asset files beside it (subfolders allowed). Scenes are assets of type "scene".
// See docs/bundles.md.
//
// Loading a bundle reads and checks its manifest only; each asset is loaded on first use and
// kept until the bundle is unloaded. Every path is checked: the bundle folder must lie in a
// bundle root (BundlePaths) and every asset file inside its bundle folder.
//
// Asynchronous loads complete on a later frame of the running engine (one frame by default),
// so that callers can subscribe to them after starting them, as with the original engine.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundles/Asset.h"
#include "engine/core/Signal.h"

namespace engine {

class AssetBundle;

// An asynchronous bundle load: done once, then either Bundle() or Error() is set.
class AssetBundleLoadOperation {
public:
    bool IsDone() const { return done_; }
    float Progress() const { return done_ ? 1.0f : 0.0f; }
    const std::shared_ptr<AssetBundle>& Bundle() const { return bundle_; }
    const std::string& Error() const { return error_; }
    const std::filesystem::path& Path() const { return path_; }
    // Raised once when done; handlers run in the order they were connected.
    Signal<AssetBundleLoadOperation&> Completed;

private:
    friend class AssetBundle;
    std::filesystem::path path_;
    std::shared_ptr<AssetBundle> bundle_;
    std::string error_;
    bool done_ = false;
};

// An asynchronous asset load out of a loaded bundle.
class AssetLoadOperation {
public:
    bool IsDone() const { return done_; }
    // The loaded objects in order (one entry, or none when the asset is missing or broken).
    const std::vector<std::shared_ptr<Asset>>& AllAssets() const { return assets_; }
    std::shared_ptr<Asset> FirstAsset() const { return assets_.empty() ? nullptr : assets_.front(); }
    Signal<AssetLoadOperation&> Completed;

private:
    friend class AssetBundle;
    std::vector<std::shared_ptr<Asset>> assets_;
    bool done_ = false;
};

using AssetBundleLoadOperationPtr = std::shared_ptr<AssetBundleLoadOperation>;
using AssetLoadOperationPtr = std::shared_ptr<AssetLoadOperation>;

struct AssetEntry {
    std::string name;
    std::string type;
    std::string file;  // relative to the bundle folder
};

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    static constexpr const char* kManifestFile = "manifest.json";

    // Loads the bundle folder; nullptr with the reason in `error` when it is not a readable,
    // well-formed bundle inside the bundle roots.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& folder,
                                                     std::string* error = nullptr);
    // Starts an asynchronous load; the operation completes on a later frame of the running
    // engine (there must be one).
    static AssetBundleLoadOperationPtr LoadFromFileAsync(const std::filesystem::path& folder);
    // An operation that is already done, without a bundle, for a load refused up front.
    static AssetBundleLoadOperationPtr FailedLoad(const std::filesystem::path& folder, std::string error);

    // Tests: how many frames an asynchronous bundle load of that folder takes (default 1).
    static void SetLoadFramesForTesting(std::function<int(const std::filesystem::path&)> frames);

    const std::string& Name() const { return name_; }
    const std::filesystem::path& Folder() const { return folder_; }
    const std::vector<AssetEntry>& Entries() const { return entries_; }
    bool Contains(const std::string& assetName) const;
    std::vector<std::string> GetAllAssetNames() const;
    std::vector<std::string> GetAllScenePaths() const;  // the names of its scene assets
    bool HasScene(const std::string& sceneName) const;

    // The asset, or nullptr when the bundle has no such asset or it cannot be loaded (logged).
    std::shared_ptr<Asset> LoadAsset(const std::string& assetName);
    template <typename T>
    std::shared_ptr<T> LoadAsset(const std::string& assetName) {
        return std::dynamic_pointer_cast<T>(LoadAsset(assetName));
    }
    // Every asset that loads as a T, in manifest order.
    template <typename T>
    std::vector<std::shared_ptr<T>> LoadAllAssets() {
        std::vector<std::shared_ptr<T>> result;
        for (const auto& entry : entries_) {
            if (auto typed = std::dynamic_pointer_cast<T>(LoadAsset(entry.name))) result.push_back(typed);
        }
        return result;
    }
    AssetLoadOperationPtr LoadAssetAsync(const std::string& assetName);

    // Drops the bundle: it hands out nothing more; with `unloadAllLoadedObjects` it also
    // forgets the objects it loaded (holders of those objects keep them alive).
    void Unload(bool unloadAllLoadedObjects);
    bool IsUnloaded() const { return unloaded_; }

private:
    AssetBundle() = default;
    const AssetEntry* FindEntry(const std::string& assetName) const;

    std::string name_;
    std::filesystem::path folder_;
    std::vector<AssetEntry> entries_;
    std::map<std::string, std::shared_ptr<Asset>> loaded_;
    bool unloaded_ = false;
};

}  // namespace engine
