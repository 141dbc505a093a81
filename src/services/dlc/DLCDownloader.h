#pragma once
// The transfer side of downloadable content: the datasheet and single bundles fetched through
// the cloud-storage library, checked, and written to the device; and the three analytics
// events of the library.
//
// A bundle is accepted only when its bytes have the entry's size and its integrity value (the
// SHA-256 of the bytes), its name is a plain file name, and it unpacks into a bundle; anything
// else is refused with an error line and the error event, and nothing is written. An accepted
// bundle is unpacked into the folder the bundle loader reads, then its packed file (kept for
// the size check) is written, and its metadata last, so metadata never names content that is
// not on the device.
#include <memory>
#include <string>

#include "core/ILogger.h"
#include "engine/core/TaskFwd.h"
#include "services/dlc/DLCMetadataPersistence.h"
#include "services/dlc/DLCRecords.h"

namespace ZizivodiVuruv {
class IAnalytics;
}

namespace ZizivodiVuruv::DownloadableContent {

class DLCAnalytics {
public:
    static constexpr size_t MAX_VALUE_SIZE = 100;
    explicit DLCAnalytics(IAnalytics* analytics) : analytics(analytics) {}
    void LogVersionDatasheetDownload(double downloadTime, const std::string& releaseVersion);
    void LogContentDownload(const std::string& bundleName, int64_t size, double downloadTime);
    void LogContentError(const std::string& reason);

private:
    IAnalytics* analytics;
};

class IAsyncDownloader {
public:
    virtual ~IAsyncDownloader() = default;
    virtual engine::Task<bool> FetchAssetBundleRemoteAsync(std::string dlcName,
                                                           DLCMetadataPtr localDLCMetadata,
                                                           DLCMetadataPtr remoteDLCMetadata) = 0;
    virtual bool IsMetadataChanged(const DLCMetadataPtr& localDLCMetada,
                                   const DLCMetadataPtr& remoteDLCMetada) const = 0;
    virtual engine::Task<std::shared_ptr<DLCVersionDatasheet>> FetchRemoteDLCVersionDatasheet(
        std::string version) = 0;
    virtual float DownloadPercentage() const = 0;
};

class DLCDownloader {
public:
    explicit DLCDownloader(std::shared_ptr<DLCConfig> config) : dlcConfig(std::move(config)) {}
    float Progress() const { return progress; }

protected:
    static constexpr const char* FetchedTemplate = "fetched assetbundle ({0}) from ({1}).";
    static constexpr const char* FailedTemplate = "failed to fetch assetbundle ({0}) from ({1}).";
    std::shared_ptr<DLCConfig> dlcConfig;
    float progress = 0;
};

class DLCFirebaseAsyncDownloader final : public DLCDownloader, public IAsyncDownloader {
public:
    static constexpr const char* androidPlatformFolder = "Android";
    static constexpr const char* iosPlatformFolder = "iOS";

    DLCFirebaseAsyncDownloader(std::shared_ptr<DLCConfig> config, DLCMetadataPersistence& persistence,
                               DLCAnalytics& analytics, Logging::ILogger& logger);

    engine::Task<bool> FetchAssetBundleRemoteAsync(std::string dlcName, DLCMetadataPtr localDLCMetadata,
                                                   DLCMetadataPtr remoteDLCMetadata) override;
    bool IsMetadataChanged(const DLCMetadataPtr& localDLCMetada,
                           const DLCMetadataPtr& remoteDLCMetada) const override;
    engine::Task<std::shared_ptr<DLCVersionDatasheet>> FetchRemoteDLCVersionDatasheet(
        std::string version) override;
    float DownloadPercentage() const override { return progress; }

    static bool IsBundleValid(const std::vector<uint8_t>& downloadedBytes, const DLCMetadataPtr& metadata);
    void OnProgressUpdate(const std::string& path, float downloadProgress);
    // The storage path of the datasheet of a release, and of a bundle.
    static std::string DatasheetPath(const DLCConfig& config, const std::string& version);
    static std::string BundlePath(const DLCConfig& config, const std::string& processedName, int32_t version);

private:
    StorageService::DownloadProperties Properties(const std::string& path);

    DLCMetadataPersistence& dlcMetadataPersistence;
    DLCAnalytics& dlcAnalytics;
    Logging::ILogger& logger;
};

}  // namespace ZizivodiVuruv::DownloadableContent
