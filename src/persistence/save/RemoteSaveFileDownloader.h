#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Task.h"
#include "persistence/DatabaseProvider.h"
#include "services/storage/IStorageService.h"

namespace Voredude::SaveService {

// Looks at the player's cloud copy of the save and reads it into a temporary database.
//
// IsUpToDate tells whether this device knows the cloud copy's state: the save service uploads
// only while it is true. It turns true when the cloud file is found missing or its metadata
// match the local save; the save service also sets it once a comparison is settled, and clears
// it while a new comparison runs. A failed check, a failed download or a copy that cannot be
// read leave it false, so the device never replaces a cloud copy it could not see.
class RemoteSaveFileDownloader {
public:
    RemoteSaveFileDownloader(Storage::IStorageService& storageService, std::string saveFileName,
                             std::string remoteFileName, std::string guidKey, std::string saveTimeKey);
    ~RemoteSaveFileDownloader();
    RemoteSaveFileDownloader(const RemoteSaveFileDownloader&) = delete;
    RemoteSaveFileDownloader& operator=(const RemoteSaveFileDownloader&) = delete;

    bool IsUpToDate() const { return isUpToDate_; }
    void SetUpToDate(bool upToDate) { isUpToDate_ = upToDate; }
    bool CanDownload() const { return storageService_.IsEnabled(); }
    // The temporary cache folder + the temporary file's name.
    std::filesystem::path RemoteFileTempLocation() const;

    // Whether the cloud file exists; none when that could not be checked.
    engine::Task<std::optional<bool>> HasRemoteSave();
    // Whether the cloud file's metadata name this id and this save time (as text, to the second).
    engine::Task<bool> HasMatchingMetadataAsync(std::string id, engine::DateTime saveTime);
    // Downloads the cloud file into the temporary file and opens it; nullptr when there is no
    // file, no data, or the download failed (logged). The database lives until the next download.
    engine::Task<ZizivodiVuruv::Database::IDatabase*> DownloadRemoteSave();

    // Why a downloaded copy may not be adopted (damaged, larger than the limit, or holding
    // triggers, views, virtual tables or indexes of its own that would run or change things in
    // the device's save), or nothing when it may.
    static std::optional<std::string> RefusalReason(const std::vector<uint8_t>& bytes);
    static constexpr size_t MaxRemoteSaveBytes = 64u << 20;

    // The bytes of the latest successful download, as the cloud held them.
    const std::vector<uint8_t>& LastDownloadedBytes() const { return lastDownloadedBytes_; }

private:
    std::string saveFileName_;
    std::string remoteFileName_;
    std::string guidKey_;
    std::string saveTimeKey_;
    Storage::IStorageService& storageService_;
    bool isUpToDate_ = false;
    std::unique_ptr<ZizivodiVuruv::Database::DatabaseProvider> remoteProvider_;
    std::vector<uint8_t> lastDownloadedBytes_;
};

}  // namespace Voredude::SaveService
