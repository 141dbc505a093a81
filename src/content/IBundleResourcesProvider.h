/*
 * Declares the operations by which callers get bundles, assets and scenes from a bundle name.
 * Virtual functions cannot be templates, so an implementation overrides the untyped calls and the
 * typed ones are built here on top of them. Asynchronous asset loading needs no override of its
 * own: it wraps the request from LoadBundleAsync.
 */
#pragma once
// What BundleResources forwards to. The typed operations are templates over the untyped
// virtual ones (the typed form is a dynamic_pointer_cast of the loaded asset).
#include <memory>
#include <string>
#include <vector>

#include "content/AssetLoadRequest.h"
#include "content/BundleLoadRequest.h"
#include "content/IRemoteBundleProvider.h"
#include "content/SceneLoadRequest.h"
#include "engine/scene/SceneManager.h"

namespace ZizivodiVuruv::AssetBundleSimplified {

class IBundleResourcesProvider {
public:
    virtual ~IBundleResourcesProvider() = default;

    virtual BundleLoadRequestPtr LoadBundleAsync(const std::string& bundleName) = 0;
    // The asset, or none when the bundle or the asset is missing (both logged).
    virtual std::shared_ptr<engine::Asset> LoadAssetUntyped(const std::string& bundleName,
                                                            const std::string& assetPath) = 0;
    virtual std::vector<std::shared_ptr<engine::Asset>> LoadAllAssetsUntyped(
        const std::string& bundleName) = 0;
    virtual std::shared_ptr<SceneLoadRequest> LoadScene(const std::string& bundleName,
                                                        const std::string& sceneName,
                                                        engine::LoadSceneMode loadMode) = 0;
    // BundleResourcesProvider counts loaded scenes per bundle, so pass the bundle name that the
    // scene was loaded with.
    virtual engine::AsyncOperationPtr UnloadScene(const std::string& bundleName,
                                                  const std::string& sceneName) = 0;
    virtual std::vector<std::string> GetBundleDependencies(const std::string& bundleName) = 0;
    // A plain pointer that BundleResourcesProvider stores without owning, so the remote provider
    // must outlive its use there.
    virtual void SetRemoteProvider(IRemoteBundleProvider* remoteBundleProvider) = 0;

    template <typename T>
    std::shared_ptr<T> LoadAsset(const std::string& bundleName, const std::string& assetPath) {
        // An asset of another type also gives null, so the caller cannot tell a wrong T from a
        // missing asset.
        return std::dynamic_pointer_cast<T>(LoadAssetUntyped(bundleName, assetPath));
    }
    template <typename T>
    std::vector<std::shared_ptr<T>> LoadAllAssets(const std::string& bundleName) {
        std::vector<std::shared_ptr<T>> result;
        for (auto& asset : LoadAllAssetsUntyped(bundleName)) {
            // Assets that are not a T are left out: three assets of which two match give two
            // entries, with no null among them.
            if (auto typed = std::dynamic_pointer_cast<T>(asset)) result.push_back(typed);
        }
        return result;
    }
    template <typename T>
    std::shared_ptr<AssetLoadRequest<T>> LoadAssetAsync(const std::string& bundleName,
                                                        const std::string& assetKey) {
        // Returns at once with a request tied to the bundle's own request; the bundle may still be
        // loading.
        return AssetLoadRequest<T>::Over(LoadBundleAsync(bundleName), bundleName, assetKey);
    }
};

}  // namespace ZizivodiVuruv::AssetBundleSimplified
