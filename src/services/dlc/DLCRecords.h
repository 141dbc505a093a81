#pragma once
// The records of downloadable content as they travel between the storage, the device and the
// game: a bundle's metadata, a group of bundles fetched together (in this game one pet shop),
// and the version datasheet of one release; the configuration of the library; and the progress
// record of a bundle in transfer.
//
// Version rules: a datasheet's version is text, compared for equality; a bundle's version is an
// integer, a higher one newer, none on the device counting as 0. A bundle on the device is
// current when its file exists with the entry's size and its version is not lower than the
// entry's. The integrity value of an entry is the SHA-256 of the bundle's file (lower-case
// hexadecimal); a transferred bundle is accepted only with the entry's size and that digest.
//
// Every name that becomes a file name (the processed name: "/" and "\" become "_") must be a
// plain file name (IsSafeDLCName); anything else is refused before it reaches the file system.
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "services/storage/library/StorageConfig.h"

namespace ZizivodiVuruv::DownloadableContent {

class DLCMetadata {
public:
    static constexpr char Separators[] = {'\\', '/'};
    static constexpr char ReplaceCharacter = '_';

    DLCMetadata(std::string dlcName, int64_t dlcSize, int32_t version, std::string integrityValue);

    const std::string& DLCName() const { return dlcName; }
    int64_t DLCSize() const { return dlcSize; }
    int32_t Version() const { return version; }
    const std::string& IntegrityValue() const { return integrityValue; }

    std::string ProcessedDLCName() const { return ProcessedName(dlcName); }
    static std::string ProcessedName(const std::string& name);

    // Writes "<folder>/<processed name><extension>" (only for ".json"); creates the folder.
    void Save(const std::string& folder, const std::string& metadataExtension) const;
    void Delete(const std::string& folder, const std::string& metadataExtension) const;

    std::string ToJson() const;
    // None for the JSON literal null; throws std::invalid_argument for anything else that is
    // not a record.
    static std::shared_ptr<DLCMetadata> FromJson(const nlohmann::json& json);

private:
    std::string dlcName;
    int64_t dlcSize;
    int32_t version;
    std::string integrityValue;
};

using DLCMetadataPtr = std::shared_ptr<const DLCMetadata>;

// Whether a processed name may become a file name in the bundle folder: 1 to 128 characters of
// [A-Za-z0-9._-], not "." or "..", not starting with a dot.
bool IsSafeDLCName(const std::string& processedName);
// The integrity value of bundle bytes: their SHA-256 in lower-case hexadecimal.
std::string IntegrityOf(const std::vector<uint8_t>& bytes);

class DLCGroupData {
public:
    std::string groupID;
    std::vector<DLCMetadataPtr> remoteBundlesMetada;

    const std::string& GroupID() const { return groupID; }
    const std::vector<DLCMetadataPtr>& RemoteBundlesMetada() const { return remoteBundlesMetada; }
    DLCMetadataPtr FindMetada(const std::string& name) const;
};

enum class BundleTargetPlatforms { Android = 0, iOS = 1 };

class DLCVersionDatasheet {
public:
    std::string version;
    BundleTargetPlatforms platform = BundleTargetPlatforms::Android;
    std::vector<DLCGroupData> groupDatas;

    const std::string& Version() const { return version; }
    BundleTargetPlatforms Platform() const { return platform; }
    const std::vector<DLCGroupData>& GroupDatas() const { return groupDatas; }

    // Lookups, cached per sheet (a name the sheet lacks is warned about once).
    DLCMetadataPtr FindMetadata(const std::string& remoteBundleName);
    const DLCGroupData* FindGroup(const std::string& groupID);
    std::optional<std::string> FindRemoteBundlesGroupId(const std::string& remoteBundleName);

    std::string ToJson() const;
    // None for the JSON literal null; throws std::invalid_argument naming what is wrong.
    static std::shared_ptr<DLCVersionDatasheet> FromJson(const nlohmann::json& json);

private:
    void Scan(const std::string& name);
    std::map<std::string, DLCMetadataPtr> metadataCache;
    std::map<std::string, const DLCGroupData*> groupDataCache;
    std::map<std::string, std::optional<std::string>> groupCache;
};

// The names and versions of the content.
class FirebaseDLCInfo {
public:
    std::string applicationName;
    std::string metadataExtension = ".json";
    std::string bundleExtension = ".bundle";
    std::string bundleDirectoryPath;
    std::string previousRemoteVersion;
    std::string currentRemoteVersion;
    BundleTargetPlatforms bundlesTargetPlatform = BundleTargetPlatforms::Android;

    const std::string& ApplicationName() const { return applicationName; }
    const std::string& MetadataExtension() const { return metadataExtension; }
    const std::string& BundleDirectoryPath() const { return bundleDirectoryPath; }
    const std::string& BundleExtension() const { return bundleExtension; }
    const std::string& PreviousRemoteVersion() const { return previousRemoteVersion; }
    const std::string& CurrentRemoteVersion() const { return currentRemoteVersion; }
    BundleTargetPlatforms BundlesTargetPlatform() const { return bundlesTargetPlatform; }
};

class DLCConfig {
public:
    StorageService::StorageConfig storageConfig;
    FirebaseDLCInfo dlcInfo;
    std::shared_ptr<DLCVersionDatasheet> androidDlcVersionDatasheet;
    std::shared_ptr<DLCVersionDatasheet> iosDlcVersionDatasheet;

    const FirebaseDLCInfo& DLCInfo() const { return dlcInfo; }
    const StorageService::StorageConfig& StorageConfig() const { return storageConfig; }
    DLCVersionDatasheet& SelectedPlatformDatasheet() const;
    // The game runs on the desktop, which counts as the editor: the Android sheet.
    DLCVersionDatasheet& CurrentPlatformDatasheet() const;
    std::string CurrentPathInStreamingAssets() const;

    // The built-in resource "DownloadableContent/DLCConfig.json". Throws naming what is wrong.
    static std::shared_ptr<DLCConfig> LoadFromResources();
    static std::shared_ptr<DLCConfig> FromJson(const nlohmann::json& json);
};

class DownloadInfo {
public:
    DownloadInfo(std::string bundleName, double bundleTotalSize)
        : bundleName(std::move(bundleName)), bundleTotalSize(bundleTotalSize) {}
    const std::string& BundleName() const { return bundleName; }
    float DownloadProgress() const { return downloadPercentage; }
    double BundleTotalSize() const { return bundleTotalSize; }
    bool IsDownloading() const { return isDownloading; }
    void UpdateDownloadPercentage(float value) { downloadPercentage = value; }
    void HasBeenAnError() { isDownloading = false; }

private:
    std::string bundleName;
    float downloadPercentage = 0;
    double bundleTotalSize;
    bool isDownloading = true;
};

// The folder of downloaded bundles on the device: "Bundles/Android" below the persistent data
// folder, the download root of the bundle loader.
std::string LocalBundleFolder();

}  // namespace ZizivodiVuruv::DownloadableContent
