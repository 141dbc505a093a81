#pragma once
// Decides bundle by bundle whether what lies on the device is current and fetches what is not:
// the datasheet of the current release once per run (kept on the device for the next start),
// single bundles (with their dependencies when asked), whole groups or all groups; a progress
// record per bundle in transfer and one download request per bundle for the bundle loader;
// and the deletion of all downloaded content.
//
// Where it departs from the first design, and why:
// - a bundle needs a transfer also when its file is missing or has the wrong size while its
//   metadata is current, so content that was damaged on the device is fetched again instead of
//   never becoming downloaded;
// - a bundle that the datasheet in use does not list is not downloaded (a warning), and a fetch
//   of it fails with a message instead of touching a missing record;
// - the datasheet fetch in flight is forgotten however it ends, so a failed save of the sheet
//   does not fail every later request of the run;
// - one fetch per bundle at a time: a second request for a bundle that is being fetched waits
//   for the first and then finds it current; the loader's request for a bundle in transfer is
//   the one that gets its path, never an orphan.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/IRemoteBundleProvider.h"
#include "core/ILogger.h"
#include "engine/core/TaskFwd.h"
#include "services/dlc/DLCDownloader.h"
#include "services/dlc/DLCMetadataPersistence.h"
#include "services/dlc/DLCRecords.h"

namespace ZizivodiVuruv::DownloadableContent {

using AssetBundleSimplified::IBundleDownloadRequest;

class DLCDownloadException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BundleDownloadRequest final : public IBundleDownloadRequest {
public:
    BundleDownloadRequest(std::string bundleName, Logging::ILogger& logger);
    const std::string& BundleName() const { return bundleName; }
    bool IsBundleFetched() const override { return !assetBundlePath.empty(); }
    void LoadBundle() override { LoadFromPath(); }
    std::shared_ptr<engine::AssetBundle> Bundle() const override { return assetBundle; }
    std::string AssetBundlePath() const override { return assetBundlePath; }
    // Stores the path and raises OnBundleFetched (again on every set).
    void SetAssetBundlePath(std::string path);
    void LoadFromPath();

private:
    std::string bundleName;
    std::string assetBundlePath;
    Logging::ILogger& logger;
    std::shared_ptr<engine::AssetBundle> assetBundle;
};

class DLCFetcher;

class DLCRemoteBundleProvider final : public AssetBundleSimplified::IRemoteBundleProvider {
public:
    DLCRemoteBundleProvider(DLCFetcher& fetcher, Logging::ILogger& logger)
        : dlcFetcher(fetcher), logger(logger) {}
    bool IsRemoteBundle(const std::string& bundleName) const override;
    std::shared_ptr<IBundleDownloadRequest> DownloadBundle(const std::string& bundleName,
                                                           bool loadBundle) override;

private:
    DLCFetcher& dlcFetcher;
    Logging::ILogger& logger;
};

class IDLCFetcher {
public:
    virtual ~IDLCFetcher() = default;
    virtual engine::Task<> Setup() = 0;
    virtual bool IsBundleDownloaded(const std::string& bundleName) = 0;
    virtual bool IsBundleGroupDownloaded(const std::string& bundleGroupName) = 0;
    virtual void DeleteAllDownloadedBundles() = 0;
    virtual engine::Task<std::optional<std::vector<std::shared_ptr<IBundleDownloadRequest>>>>
    FetchRemoteBundlesAsync(bool loadBundles, bool fetchRemoteDependencies) = 0;
    virtual engine::Task<std::optional<std::vector<std::shared_ptr<IBundleDownloadRequest>>>> FetchDLCGroup(
        const DLCGroupData& dlcGroupData, bool loadBundles, bool fetchRemoteDependencies) = 0;
    virtual engine::Task<std::shared_ptr<IBundleDownloadRequest>> FetchDLC(std::string dlcName,
                                                                           bool loadBundle,
                                                                           bool fetchRemoteDependencies) = 0;
    virtual bool IsRemoteBundle(const std::string& bundleName) const = 0;
    virtual bool HasAnyErrors() const = 0;
    virtual void ClearDownloadingContent() = 0;
    virtual const std::map<std::string, std::shared_ptr<DownloadInfo>>& CurrentDownloadInfos() const = 0;
};

class DLCFetcher final : public IDLCFetcher {
public:
    // Installs the provider in the bundle loader and reads the device's state.
    DLCFetcher(std::shared_ptr<DLCConfig> dlcConfig, Logging::ILogger& logger, IAnalytics* analytics);
    ~DLCFetcher() override;

    engine::Task<> Setup() override;
    bool IsBundleDownloaded(const std::string& bundleName) override;
    bool IsBundleGroupDownloaded(const std::string& bundleGroupName) override;
    void DeleteAllDownloadedBundles() override;
    engine::Task<std::optional<std::vector<std::shared_ptr<IBundleDownloadRequest>>>> FetchRemoteBundlesAsync(
        bool loadBundles, bool fetchRemoteDependencies) override;
    engine::Task<std::optional<std::vector<std::shared_ptr<IBundleDownloadRequest>>>> FetchDLCGroup(
        const DLCGroupData& dlcGroupData, bool loadBundles, bool fetchRemoteDependencies) override;
    engine::Task<std::shared_ptr<IBundleDownloadRequest>> FetchDLC(std::string dlcName, bool loadBundle,
                                                                   bool fetchRemoteDependencies) override;
    bool IsRemoteBundle(const std::string& bundleName) const override {
        return allRemoteBundles.count(bundleName) > 0;
    }
    bool HasAnyErrors() const override;
    void ClearDownloadingContent() override { currentDownloadInfos.clear(); }
    const std::map<std::string, std::shared_ptr<DownloadInfo>>& CurrentDownloadInfos() const override {
        return currentDownloadInfos;
    }
    std::map<std::string, std::shared_ptr<BundleDownloadRequest>>& LocalDownloadRequests() {
        return localDownloadRequests;
    }

    // The request held for a bundle, made when missing.
    std::shared_ptr<BundleDownloadRequest> RequestFor(const std::string& name);
    std::string GetLocalBundleFilePath(const DLCMetadata& dlcMetadata) const;
    std::string GetLocalBundleFolderPath(const DLCMetadata& dlcMetadata) const;
    std::string GetLocalDlcMetadataPath(const DLCMetadata& dlcMetadata) const;
    DLCMetadataPtr GetLocalDlcMetadata(const DLCMetadata& dlcMetadata);
    int64_t GetBundleSize(const std::string& localBundlePath);
    DLCVersionDatasheet& GetReliableDatasheet();
    bool IsDlcUpdated(const DLCMetadata& dlcMetadata);
    std::shared_ptr<IAsyncDownloader> GetAsyncDownloader(StorageService::ProviderType providerType);
    // Answers the remote sheet (none offline or after a failed fetch).
    engine::Task<std::shared_ptr<DLCVersionDatasheet>> FetchDLCVersionDatasheetFromServer();
    std::set<std::string> GetRemoteBundleDependencies(const std::string& bundleName) const;
    const std::shared_ptr<DLCVersionDatasheet>& PersistedDatasheet() const {
        return persistedDLCVersionDatasheet;
    }

private:
    void LoadPersistedDlcVersionDatasheet();
    void FindLocalBundlesReference();
    engine::Task<> FetchDLCVersionDatasheetFromServerTask();
    void SavePersistedDlcVersionDatasheet();
    engine::Task<std::shared_ptr<IBundleDownloadRequest>> FetchOne(std::string dlcName, bool loadBundle,
                                                                   bool fetchRemoteDependencies);

    std::shared_ptr<DLCConfig> dlcConfig;
    std::shared_ptr<DLCVersionDatasheet> persistedDLCVersionDatasheet;
    std::shared_ptr<DLCVersionDatasheet> remoteDLCVersionDatasheet;
    Logging::ILogger& logger;
    std::unique_ptr<DLCRemoteBundleProvider> dlcRemoteBundleProvider;
    DLCAnalytics dlcAnalytics;
    DLCMetadataPersistence dlcMetadataPersistence;
    std::map<std::string, std::shared_ptr<DownloadInfo>> currentDownloadInfos;
    std::map<std::string, std::shared_ptr<BundleDownloadRequest>> localDownloadRequests;
    std::set<std::string> allRemoteBundles;
    bool fetchingDatasheet = false;
    std::set<std::string> fetching;  // bundles whose fetch runs
    std::map<std::string, int64_t> bundleSizeCache;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace ZizivodiVuruv::DownloadableContent
