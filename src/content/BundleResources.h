#pragma once
// The process-wide entry point to the bundle loader: every operation forwards to one
// provider, made and initialised on first use. A provider whose initialisation fails (no
// manifest bundle) is not kept; the error is thrown to the caller and the next use tries again.
#include <memory>
#include <string>
#include <vector>

#include "content/IBundleResourcesProvider.h"

namespace ZizivodiVuruv::AssetBundleSimplified {

class BundleResources {
public:
    static IBundleResourcesProvider& Provider();
    // Tests: replace the provider (none: the next use makes a fresh one).
    static void SetProviderForTesting(std::unique_ptr<IBundleResourcesProvider> provider);
    // Drops the provider with every bundle and asset it holds; the next use reads them afresh.
    // A game taken down calls it: the assets carry state of their game (hotel slots and their
    // guests, remote values applied in place) that a later game in the same process must not see.
    static void Release();

    static BundleLoadRequestPtr LoadBundleAsync(const std::string& bundleName) {
        return Provider().LoadBundleAsync(bundleName);
    }
    template <typename T>
    static std::shared_ptr<T> LoadAsset(const std::string& bundleName, const std::string& assetPath) {
        return Provider().template LoadAsset<T>(bundleName, assetPath);
    }
    template <typename T>
    static std::vector<std::shared_ptr<T>> LoadAllAssets(const std::string& bundleName) {
        return Provider().template LoadAllAssets<T>(bundleName);
    }
    template <typename T>
    static std::shared_ptr<AssetLoadRequest<T>> LoadAssetAsync(const std::string& bundleName,
                                                               const std::string& assetKey) {
        return Provider().template LoadAssetAsync<T>(bundleName, assetKey);
    }
    static std::shared_ptr<SceneLoadRequest> LoadScene(const std::string& bundleName,
                                                       const std::string& sceneName,
                                                       engine::LoadSceneMode loadMode) {
        return Provider().LoadScene(bundleName, sceneName, loadMode);
    }
    static engine::AsyncOperationPtr UnloadScene(const std::string& bundleName,
                                                 const std::string& sceneName) {
        return Provider().UnloadScene(bundleName, sceneName);
    }
    static std::vector<std::string> GetBundleDependencies(const std::string& bundleName) {
        return Provider().GetBundleDependencies(bundleName);
    }
    static void SetRemoteProvider(IRemoteBundleProvider* remoteBundleProvider) {
        Provider().SetRemoteProvider(remoteBundleProvider);
    }
};

}  // namespace ZizivodiVuruv::AssetBundleSimplified
