/*
 * Builds the storage paths of datasheets and bundles, downloads them, checks the bytes and puts
 * accepted bundles on the device, reporting to the log and to analytics. Both fetches follow one
 * pattern: build a path, download with the options from Properties, validate, and turn failures
 * into a null sheet or false, while cancellation is rethrown. Progress callbacks write the
 * inherited progress field, which the caller polls through DownloadPercentage while a transfer
 * runs. One instance therefore tracks one transfer at a time.
 */
#include "services/dlc/DLCDownloader.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/bundles/BundlePack.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Task.h"
#include "services/analytics/IAnalytics.h"
#include "services/storage/library/StorageAgents.h"
#include "services/storage/library/StorageServiceUtils.h"

namespace ZizivodiVuruv::DownloadableContent {

namespace fs = std::filesystem;
using Logging::PackageLogTags;
using StorageService::StorageDownloader;
using StorageService::StorageServiceUtils;

// A null analytics pointer is allowed and turns the three events of this class into no-ops.
void DLCAnalytics::LogVersionDatasheetDownload(double downloadTime, const std::string& releaseVersion) {
    if (!analytics) return;
    analytics->SendEvent("kv_dlc_release_version_download",
                         {AnalyticsParameter("release_version", releaseVersion),
                          AnalyticsParameter("download_time", downloadTime)});
}

void DLCAnalytics::LogContentDownload(const std::string& bundleName, int64_t size, double downloadTime) {
    if (!analytics) return;
    analytics->SendEvent("kv_dlc_content_download",
                         {AnalyticsParameter("dlc_name", bundleName),
                          AnalyticsParameter("dlc_size", static_cast<double>(size)),
                          AnalyticsParameter("download_time", downloadTime)});
}

// The reason is cut to MAX_VALUE_SIZE bytes: a text of 130 bytes is sent as its first 100, one of
// 100 or fewer unchanged.
void DLCAnalytics::LogContentError(const std::string& reason) {
    if (!analytics) return;
    analytics->SendEvent(
        "kv_dlc_content_error",
        {AnalyticsParameter("reason",
                            reason.size() > MAX_VALUE_SIZE ? reason.substr(0, MAX_VALUE_SIZE) : reason)});
}

DLCFirebaseAsyncDownloader::DLCFirebaseAsyncDownloader(std::shared_ptr<DLCConfig> config,
                                                       DLCMetadataPersistence& persistence,
                                                       DLCAnalytics& analytics, Logging::ILogger& l)
    : DLCDownloader(std::move(config)),
      dlcMetadataPersistence(persistence),
      dlcAnalytics(analytics),
      logger(l) {}

// With application name "Game", version "1.2", an Android target and the extension ".json", the
// result is "/Game/DLCVersionDatasheet1.2Android.json". A target other than Android takes the iOS
// name.
std::string DLCFirebaseAsyncDownloader::DatasheetPath(const DLCConfig& config, const std::string& version) {
    // The desktop counts as the editor: the platform folder is the configured target's name.
    const char* platform = config.DLCInfo().BundlesTargetPlatform() == BundleTargetPlatforms::Android
                               ? androidPlatformFolder
                               : iosPlatformFolder;
    return engine::Format("/{0}/{1}", config.DLCInfo().ApplicationName(),
                          "DLCVersionDatasheet" + version + platform + config.DLCInfo().MetadataExtension());
}

// The processed name appears twice, as a folder and as the file inside the version folder. For
// "Game", the directory "Bundles", the name "cards" and version 3 this gives
// "/Game/Bundles/Android/cards/3/cards", without an extension.
std::string DLCFirebaseAsyncDownloader::BundlePath(const DLCConfig& config, const std::string& processedName,
                                                   int32_t version) {
    return engine::Format("/{0}/{1}/{2}/{3}/{4}/{5}", config.DLCInfo().ApplicationName(),
                          config.DLCInfo().BundleDirectoryPath(), "Android", processedName,
                          std::to_string(version), processedName);
}

StorageService::DownloadProperties DLCFirebaseAsyncDownloader::Properties(const std::string& path) {
    StorageService::DownloadProperties properties;
    properties.TimeOut = dlcConfig->StorageConfig().TimeOut();
    properties.MaxRetryCount = dlcConfig->StorageConfig().RetryCount();
    properties.MaxMbDownloadAmount = dlcConfig->StorageConfig().MaxMbDownloadAmount();
    // The path is captured by value because the callback outlives this call. It also captures
    // this, so whoever starts a transfer must keep the downloader alive until it ends; DLCFetcher
    // holds it in a local shared pointer across the await.
    properties.OnProgressUpdate = [this, path](float fraction) { OnProgressUpdate(path, fraction); };
    return properties;
}

void DLCFirebaseAsyncDownloader::OnProgressUpdate(const std::string& path, float downloadProgress) {
    progress = downloadProgress;
    logger.Log(PackageLogTags::DLC,
               engine::Format("download progress from {0} is {1}", path, std::to_string(downloadProgress)));
}

// A cheap test that catches truncated downloads before the integrity value is computed. An entry
// listing 1000 bytes refuses 998, and missing metadata refuses everything.
bool DLCFirebaseAsyncDownloader::IsBundleValid(const std::vector<uint8_t>& downloadedBytes,
                                               const DLCMetadataPtr& metadata) {
    return metadata && metadata->DLCSize() == static_cast<int64_t>(downloadedBytes.size());
}

// Compares versions, not contents. Local 2 against remote 3 is a change; 3 against 3 and 4 against
// 3 are not. Without a remote record there is nothing to fetch, and without a local one the bundle
// counts as changed.
bool DLCFirebaseAsyncDownloader::IsMetadataChanged(const DLCMetadataPtr& local,
                                                   const DLCMetadataPtr& remote) const {
    if (!remote) return false;
    if (!local) return true;
    return local->Version() < remote->Version();
}

// Yields nullptr on failure instead of throwing, so the caller has to test the result. Each
// failure handled here is logged and sent as an error event.
engine::Task<std::shared_ptr<DLCVersionDatasheet>> DLCFirebaseAsyncDownloader::FetchRemoteDLCVersionDatasheet(
    std::string version) {
    const std::string path = DatasheetPath(*dlcConfig, version);
    const double start = engine::Time::RealtimeSinceStartup();
    try {
        auto download = StorageDownloader::Download(path, dlcConfig->StorageConfig().GetProviderType(),
                                                    Properties(path), logger);
        auto bytes = co_await download;
        dlcAnalytics.LogVersionDatasheetDownload(engine::Time::RealtimeSinceStartup() - start,
                                                 dlcConfig->DLCInfo().CurrentRemoteVersion());
        if (!bytes) throw std::runtime_error("the datasheet " + path + " could not be downloaded");
        const std::string text = StorageServiceUtils::BytesToString(*bytes);
        // The last argument switches parse exceptions off: malformed text comes back as a
        // discarded value, which the next line turns into an error that names the path.
        auto json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_discarded()) throw std::runtime_error("the datasheet " + path + " is not JSON");
        co_return DLCVersionDatasheet::FromJson(json);
    } catch (const engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        logger.LogError(PackageLogTags::DLC, e.what());
        dlcAnalytics.LogContentError(e.what());
    }
    co_return nullptr;
}

// Returns true once the bundle is unpacked, its packed file written and its metadata saved;
// refusals and errors give false after being logged. The dlcName argument serves the messages and
// analytics, while paths come from the two records.
engine::Task<bool> DLCFirebaseAsyncDownloader::FetchAssetBundleRemoteAsync(std::string dlcName,
                                                                           DLCMetadataPtr local,
                                                                           DLCMetadataPtr remote) {
    try {
        if (!remote) throw std::runtime_error("no remote record for " + dlcName);
        const std::string name = (local ? local : remote)->ProcessedDLCName();
        const std::string remoteName = remote->ProcessedDLCName();
        // Both names are tested because both become parts of paths: the first goes into the
        // storage path and, when there is a local record, into the deletion below; the second
        // names what is written to the device.
        if (!IsSafeDLCName(name) || !IsSafeDLCName(remoteName))
            throw std::runtime_error("refused bundle name '" + remote->DLCName() +
                                     "': it is not a plain file name");
        const std::string path = BundlePath(*dlcConfig, name, remote->Version());
        const double start = engine::Time::RealtimeSinceStartup();
        auto download = StorageDownloader::Download(path, dlcConfig->StorageConfig().GetProviderType(),
                                                    Properties(path), logger);
        auto bytes = co_await download;
        if (!bytes) throw std::runtime_error("the bundle " + path + " could not be downloaded");
        if (!IsBundleValid(*bytes, remote)) {
            const std::string reason = engine::Format(FailedTemplate, remote->DLCName(), "Remote Server");
            logger.LogError(PackageLogTags::DLC, reason + " Size " + std::to_string(bytes->size()) +
                                                     " bytes, expected " + std::to_string(remote->DLCSize()) +
                                                     ".");
            dlcAnalytics.LogContentError(reason);
            co_return false;
        }
        // Catches bytes that have the right length but the wrong content, which the size test lets
        // through.
        if (IntegrityOf(*bytes) != remote->IntegrityValue()) {
            const std::string reason = engine::Format(FailedTemplate, remote->DLCName(), "Remote Server");
            logger.LogError(PackageLogTags::DLC,
                            reason + " Its integrity value does not match the datasheet.");
            dlcAnalytics.LogContentError(reason + " integrity");
            co_return false;
        }
        const fs::path folder = LocalBundleFolder();
        const std::string& extension = dlcConfig->DLCInfo().BundleExtension();
        const std::string& metadataExtension = dlcConfig->DLCInfo().MetadataExtension();
        std::error_code ec;
        // Handles a step down in version, such as 5 on the device and 4 in the datasheet: the
        // newer set is removed before the older one is written. For an equal or lower local
        // version this block is skipped. A failed removal of the packed file lands in ec and does
        // not stop the fetch.
        if (local && local->Version() > remote->Version()) {
            local->Delete(folder.string(), metadataExtension);
            dlcMetadataPersistence.DeleteMetadata(dlcMetadataPersistence.MetadataFile(*local));
            fs::remove(folder / (local->ProcessedDLCName() + extension), ec);
        }
        // The pack is checked whole before anything is written; the loader's folder first, the
        // packed file next, the metadata last.
        engine::BundlePack::Unpack(*bytes, folder / remoteName);
        engine::WriteFileAtomically(folder / (remoteName + extension), bytes->data(), bytes->size());
        // If the work stops before this line, the old version number stays on record. With 2
        // stored and 3 listed, DLCFetcher still sees the bundle as outdated and fetches it again.
        dlcMetadataPersistence.SaveMetadata(remote);
        logger.Log(PackageLogTags::DLC, engine::Format(FetchedTemplate, remote->DLCName(), "Remote Server"));
        // The time covers the checks, the unpacking and the writing as well as the transfer. The
        // listed size equals the received byte count, since IsBundleValid has passed.
        dlcAnalytics.LogContentDownload(dlcName, remote->DLCSize(),
                                        engine::Time::RealtimeSinceStartup() - start);
        co_return true;
    } catch (const engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        logger.LogError(PackageLogTags::DLC, e.what());
        dlcAnalytics.LogContentError(std::string("Unhandled exception: ") + e.what());
    }
    co_return false;
}

}  // namespace ZizivodiVuruv::DownloadableContent
