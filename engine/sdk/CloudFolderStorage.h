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
// The game switches the stand-in on only when its setting "<prefix>CLOUD_FOLDER" names an absolute folder.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Task.h"

namespace engine::sdk {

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

    // Test controls.
    void SetFailure(Operation operation, bool fail);
    void SetUploadDelayMilliseconds(int milliseconds) { uploadDelayMilliseconds_ = milliseconds; }
    // The custom metadata of every stored upload, in the order they landed.
    const std::vector<std::map<std::string, std::string>>& UploadHistory() const { return uploadHistory_; }

private:
    std::filesystem::path UserFile(const std::string& userId, const std::string& fileName) const;
    void ThrowIfFailing(Operation operation) const;
    void Store(const std::string& userId, const std::string& fileName, const std::vector<uint8_t>& bytes,
               const std::map<std::string, std::string>& customMetadata);

    std::filesystem::path root_;
    std::map<Operation, bool> failures_;
    int uploadDelayMilliseconds_ = 0;
    std::vector<std::map<std::string, std::string>> uploadHistory_;
};

}  // namespace engine::sdk
