#pragma once
// Local stand-in for the backend's cloud file storage: a folder on disk holding, per user id,
// each file's bytes and a JSON file with its custom metadata:
//
//   <root>/user/<user id>/<file name>                 the bytes
//   <root>/user/<user id>/<file name>.metadata.json   {"customMetadata": {"key": "text", ...}}
//
// User ids and file names are checked before they become paths: 1 to 128 characters of
// [A-Za-z0-9._-], not starting with a dot nor ending like the side files. Each file is replaced atomically
// (temporary file, flush, rename); the bytes are replaced before the metadata, so the metadata never name a
// state newer than the bytes beside them.
//
// Failures (a bad name, an unreadable file, a switch set by a test) throw std::runtime_error.
// The game's save switches this use on only when its setting "<prefix>CLOUD_FOLDER" names an
// absolute folder.
//
// The same folder also serves the backend's files by path, as the cloud-storage library uses
// them ("/petshop/DLCVersionDatasheet1Android.json", "user/<id>/SaveData.db"): uploads with a
// metadata change, metadata updates, downloads up to a byte limit, metadata records (name, path,
// size, content type, MD5, custom metadata), download addresses and deletes. These run on the
// main loop as transfers (StorageTransfer) with progress notices, and end on a later frame with
// a result, an error (code -13010 for a missing file) or a cancellation. Tests script each
// transfer of a path: fail with a code, stall (no progress, no end), be cancelled, or end late
// with what the file held when it started; and slow every transfer down to so many bytes a
// frame. While the engine reports no network (engine::Network), every transfer fails. The folder the game's
// content comes from is named by "<prefix>STORAGE_FOLDER" (for the game PETSHOP_STORAGE_FOLDER); by default
// it is "cloud-storage" next to the executable, which the build fills with the published downloadable
// content.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Task.h"
#include "engine/sdk/StorageTransfer.h"

namespace engine::sdk {

// A file's metadata record as the backend keeps it.
struct StorageFileRecord {
    std::string name;  // the last part of the path
    std::string path;  // the path without a leading "/"
    int64_t sizeBytes = 0;
    std::string contentType;
    std::string md5Hash;  // lower-case hexadecimal
    std::map<std::string, std::string> customMetadata;
};

// A change of a file's metadata: the custom entries replace the stored ones as a whole.
struct StorageMetadataChange {
    std::map<std::string, std::string> customMetadata;
    std::optional<std::string> contentType;
};

// What a test makes of the next transfer of a path.
struct StorageFault {
    enum class Kind { Fail, Stall, Cancel, Late };
    Kind kind = Kind::Fail;
    int code = StorageError::Unknown;  // Fail
    std::string message = "the storage stand-in was told to fail";
    int lateMilliseconds = 0;  // Late: the transfer ends this much unscaled time after it started
};

using StorageProgress = std::function<void(int64_t bytesTransferred, int64_t totalBytes)>;

class CloudFolderStorage {
public:
    // The setting's name after the application's prefix (AppIdentity).
    static constexpr const char* kFolderSetting = "CLOUD_FOLDER";
    // The full name of the environment setting.
    static std::string FolderVariable();
    // Files are read whole: larger ones are refused before they are read.
    static constexpr size_t MaxFileBytes = 64u << 20;
    static constexpr size_t MaxMetadataBytes = 64u << 10;

    enum class Operation { Exists, Download, DownloadMetadata, Upload };

    explicit CloudFolderStorage(std::filesystem::path root);
    // Transfers still running end as cancelled.
    ~CloudFolderStorage() { life_.Cancel(); }
    CloudFolderStorage(const CloudFolderStorage&) = delete;
    CloudFolderStorage& operator=(const CloudFolderStorage&) = delete;

    // The folder named by the setting when it is set to an absolute path.
    static std::optional<std::filesystem::path> FolderFromEnvironment();
    // Whether the text may be a user id or a file name here.
    static bool IsValidName(std::string_view name);

    const std::filesystem::path& Root() const { return root_; }

    bool Exists(const std::string& userId, const std::string& fileName) const;
    // The bytes of an existing file; a missing file throws.
    std::vector<uint8_t> Download(const std::string& userId, const std::string& fileName) const;
    // The custom metadata of an existing file (empty when it has none); none for a missing file.
    std::optional<std::map<std::string, std::string>> DownloadMetadata(const std::string& userId,
                                                                       const std::string& fileName) const;
    // Stores the bytes and the custom metadata, after the upload delay (game time) when one is set.
    Task<> UploadAsync(std::string userId, std::string fileName, std::vector<uint8_t> bytes,
                       std::map<std::string, std::string> customMetadata);

    // The backend's files by path (see above). A path is a relative path of plain parts (a
    // leading "/" is dropped); anything else fails the transfer.
    StorageTransferPtr<StorageFileRecord> PutBytes(const std::string& path, std::vector<uint8_t> bytes,
                                                   std::optional<StorageMetadataChange> change,
                                                   StorageProgress progress);
    StorageTransferPtr<StorageFileRecord> UpdateMetadata(const std::string& path,
                                                         StorageMetadataChange change);
    StorageTransferPtr<std::vector<uint8_t>> GetBytes(const std::string& path, int64_t maxBytes,
                                                      StorageProgress progress);
    StorageTransferPtr<StorageFileRecord> GetMetadata(const std::string& path);
    StorageTransferPtr<std::string> GetDownloadUrl(const std::string& path);
    StorageTransferPtr<bool> Delete(const std::string& path);

    // The content folder of the game: the setting when it names an absolute folder, else
    // "cloud-storage" next to the executable.
    static std::filesystem::path ContentFolder();
    static constexpr const char* kStorageSetting = "STORAGE_FOLDER";
    // The storage the backend's default instance is (none until set; start-up sets it).
    static std::shared_ptr<CloudFolderStorage> Default();
    static void SetDefault(std::shared_ptr<CloudFolderStorage> storage);

    // Test controls.
    void ScriptFaults(const std::string& path, std::vector<StorageFault> faults);
    void SetBytesPerFrame(int64_t bytes) { bytesPerFrame_ = bytes; }
    int TransferCount(const std::string& path) const;
    // Ends every transfer still running (as cancelled) and forgets the scripts.
    void ResetTransfers();
    void SetFailure(Operation operation, bool fail);
    void SetUploadDelayMilliseconds(int milliseconds) { uploadDelayMilliseconds_ = milliseconds; }
    // The custom metadata of every stored upload, in the order they landed.
    const std::vector<std::map<std::string, std::string>>& UploadHistory() const { return uploadHistory_; }

private:
    std::filesystem::path UserFile(const std::string& userId, const std::string& fileName) const;
    std::optional<std::filesystem::path> PathFile(const std::string& path) const;
    std::optional<StorageFault> NextFault(const std::string& path);
    StorageFileRecord Record(const std::string& path, const std::filesystem::path& file) const;
    void WriteCustom(const std::filesystem::path& file, const std::map<std::string, std::string>& custom,
                     const std::optional<std::string>& contentType);
    void ThrowIfFailing(Operation operation) const;
    void Store(const std::string& userId, const std::string& fileName, const std::vector<uint8_t>& bytes,
               const std::map<std::string, std::string>& customMetadata);

    std::filesystem::path root_;
    std::map<Operation, bool> failures_;
    int uploadDelayMilliseconds_ = 0;
    std::vector<std::map<std::string, std::string>> uploadHistory_;
    std::map<std::string, std::vector<StorageFault>> faults_;
    std::map<std::string, int> transferCounts_;
    int64_t bytesPerFrame_ = 0;  // 0: everything in one frame
    CancellationTokenSource life_;
};

}  // namespace engine::sdk
