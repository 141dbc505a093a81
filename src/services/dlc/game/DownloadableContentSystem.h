#pragma once
// The downloadable-content component: builds the fetcher (which hooks itself into the bundle
// loader and reads what is on the device) when it is created and registers itself as
// IDownloadableContentService. It lives on an object of its own that survives scene changes for
// the whole run (start-up makes it), so the registered service and the loader's hook never
// outlive it; it takes both out when it is destroyed.
#include <memory>

#include "engine/scene/Behaviour.h"
#include "services/dlc/DLCFetcher.h"
#include "services/dlc/game/IDownloadableContentService.h"

namespace Voredude::DownloadableContent {

class DownloadableContentSystem final : public engine::Behaviour, public IDownloadableContentService {
public:
    static constexpr const char* ObjectName = "DownloadableContent";

    // Makes the surviving object with the component over the configuration.
    static DownloadableContentSystem* Create(
        std::shared_ptr<ZizivodiVuruv::DownloadableContent::DLCConfig> config);

    DLCMetadataPtr GetBundleData(const std::string& bundleName) override;
    std::vector<DLCMetadataPtr> GetBundleGroupData(const std::string& groupName) override;
    engine::Task<bool> TryFetchBundleGroup(std::string groupName) override;
    bool TryGetDownloadInfo(const std::string& bundleName,
                            std::shared_ptr<DownloadInfo>& downloadInfo) override;
    bool IsBundleGroupDownloaded(const std::string& groupName) override;
    bool HasAnyDownloadedBundle() override;
    void DeleteAll() override;

    ZizivodiVuruv::DownloadableContent::DLCFetcher& Fetcher() { return *_dlcFetcher; }

    // Designer field.
    std::shared_ptr<ZizivodiVuruv::DownloadableContent::DLCConfig> _dlcConfig;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::unique_ptr<ZizivodiVuruv::DownloadableContent::DLCFetcher> _dlcFetcher;
    std::unique_ptr<ZizivodiVuruv::Logging::ILogger> _fallbackLogger;
};

}  // namespace Voredude::DownloadableContent
