#pragma once
// The bundle loader: bundles by name with the bundles they depend on, in a reference-counted
// cache; assets and scenes out of them. Built-in bundles are read from the streaming-assets
// root; downloadable ones from the path their download request reports (inside the download
// root). See docs/bundles.md.
//
// Beyond the original loader:
// - a bundle that fails to load is reported and never cached (a later call tries again);
// - each further scene loaded from a bundle takes a reference that its unload gives back, so
//   unloading one scene does not unload the bundle under another scene;
// - a downloadable bundle that is not fetched yet: synchronous loads report it and yield none;
//   LoadBundleAsync returns a request that completes once the download has been fetched and
//   loaded; a downloadable dependency that is not fetched fails its load with a clear error.
#include <map>
#include <memory>
#include <string>

#include "content/AssetBundleCache.h"
#include "content/IBundleResourcesProvider.h"

namespace ZizivodiVuruv::AssetBundleSimplified {

// A view for tools that only holds the cache.
struct DebugInterface {
    explicit DebugInterface(const AssetBundleCache* cache) : Cache(cache) {}
    const AssetBundleCache* Cache;
};

class BundleResourcesProvider : public IBundleResourcesProvider {
public:
    static constexpr const char* kManifestBundle = "Android";
    static constexpr const char* kManifestAsset = "AssetBundleManifest";

    BundleResourcesProvider();
    ~BundleResourcesProvider() override;
    // Loads the manifest bundle and its manifest; throws std::runtime_error when it cannot.
    void Init();

    BundleLoadRequestPtr LoadBundleAsync(const std::string& bundleName) override;
    std::shared_ptr<engine::Asset> LoadAssetUntyped(const std::string& bundleName,
                                                    const std::string& assetPath) override;
    std::vector<std::shared_ptr<engine::Asset>> LoadAllAssetsUntyped(const std::string& bundleName) override;
    std::shared_ptr<SceneLoadRequest> LoadScene(const std::string& bundleName, const std::string& sceneName,
                                                engine::LoadSceneMode loadMode) override;
    engine::AsyncOperationPtr UnloadScene(const std::string& bundleName,
                                          const std::string& sceneName) override;
    std::vector<std::string> GetBundleDependencies(const std::string& bundleName) override;
    void SetRemoteProvider(IRemoteBundleProvider* remoteBundleProvider) override {
        remoteProvider_ = remoteBundleProvider;
    }

    virtual void UnloadBundle(const std::string& bundleName);
    // Synchronous load with dependencies; none when it cannot be loaded (logged).
    virtual std::shared_ptr<engine::AssetBundle> LoadBundle(const std::string& bundleName);

    const AssetBundleCache& Cache() const { return *assetBundleCache_; }
    const engine::AssetBundleManifest& Manifest() const { return *bundlesManifest_; }
    bool IsLoading(const std::string& bundleName) const {
        return currentAsyncBundleLoadOperations_.count(bundleName) != 0;
    }

private:
    bool IsRemote(const std::string& bundleName) const;
    void LoadBundleDependencies(const std::string& bundleName);
    BundleLoadRequestPtr GetBundleLoadRequest(const std::string& bundleName);
    engine::AssetBundleLoadOperationPtr LoadBundleFromFileAsync(const std::string& bundleName,
                                                                bool isDependency);
    std::vector<engine::AssetBundleLoadOperationPtr> LoadBundleDependenciesAsync(
        const std::string& bundleName);
    std::shared_ptr<engine::AssetBundle> LoadLocal(const std::string& bundleName);
    void AddLoaded(const std::string& bundleName, const std::shared_ptr<engine::AssetBundle>& bundle,
                   bool isDependency);

    std::shared_ptr<engine::AssetBundleManifest> bundlesManifest_;
    std::unique_ptr<AssetBundleCache> assetBundleCache_;
    std::unique_ptr<DebugInterface> debugInterface_;
    std::shared_ptr<engine::AssetBundle> manifestBundle_;
    std::map<std::string, engine::AssetBundleLoadOperationPtr> currentAsyncBundleLoadOperations_;
    std::map<std::string, BundleLoadRequestPtr> currentDLCDownloadRequests_;
    IRemoteBundleProvider* remoteProvider_ = nullptr;
    // Scenes currently loaded from each bundle.
    std::map<std::string, int> scenesPerBundle_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ZizivodiVuruv::AssetBundleSimplified
