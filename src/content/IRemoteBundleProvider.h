#pragma once
// How the bundle loader reaches downloadable bundles. The downloadable-content service
// implements these and hooks itself in with BundleResources::SetRemoteProvider. A fetched
// bundle lies in the download root (engine::BundlePaths::DownloadedBundlePath).
#include <memory>
#include <string>

#include "engine/bundles/AssetBundle.h"
#include "engine/core/Signal.h"

namespace ZizivodiVuruv::AssetBundleSimplified {

class IBundleDownloadRequest {
public:
    virtual ~IBundleDownloadRequest() = default;
    // True once the bundle's folder is on the device (AssetBundlePath set).
    virtual bool IsBundleFetched() const = 0;
    engine::Signal<> OnBundleLoaded;
    engine::Signal<> OnBundleFetched;
    // Loads the fetched bundle synchronously; on success keeps it as Bundle and raises
    // OnBundleLoaded.
    virtual void LoadBundle() = 0;
    virtual std::shared_ptr<engine::AssetBundle> Bundle() const = 0;
    virtual std::string AssetBundlePath() const = 0;
};

class IRemoteBundleProvider {
public:
    virtual ~IRemoteBundleProvider() = default;
    virtual bool IsRemoteBundle(const std::string& bundleName) const = 0;
    // The request of that bundle; a new one starts the download. The loader passes false.
    virtual std::shared_ptr<IBundleDownloadRequest> DownloadBundle(const std::string& bundleName,
                                                                   bool loadBundle) = 0;
};

}  // namespace ZizivodiVuruv::AssetBundleSimplified
