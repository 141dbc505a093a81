#pragma once
// The game's cloud file service: files of the signed-in player, kept under
// "user/" + user id + "/" + file name.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/TaskFwd.h"

namespace Voredude::Storage {

class IStorageFileMetadata {
public:
    virtual ~IStorageFileMetadata() = default;
    // Whether the file's custom metadata hold the key, and its text.
    virtual bool TryGetCustomMetadata(const std::string& key, std::string& value) const = 0;
};

// Custom metadata held in memory.
class StorageFileMetadata final : public IStorageFileMetadata {
public:
    explicit StorageFileMetadata(std::map<std::string, std::string> customMetadata)
        : customMetadata_(std::move(customMetadata)) {}
    bool TryGetCustomMetadata(const std::string& key, std::string& value) const override {
        auto it = customMetadata_.find(key);
        if (it == customMetadata_.end()) return false;
        value = it->second;
        return true;
    }

private:
    std::map<std::string, std::string> customMetadata_;
};

class IStorageService {
public:
    virtual ~IStorageService() = default;

    virtual bool IsEnabled() = 0;
    // Whether the player's file exists: false when it does not (or the service is off), none
    // when the check failed (logged). A failed check is not a missing file.
    virtual engine::Task<std::optional<bool>> LocalUserFileExists(std::string fileName) = 0;
    // The file's bytes; empty when the service is off or the download failed (logged).
    virtual engine::Task<std::vector<uint8_t>> DownloadLocalUserDataAsync(std::string fileName) = 0;
    // The file's metadata; none when the service is off or the download failed (logged).
    virtual engine::Task<std::shared_ptr<IStorageFileMetadata>> DownloadLocalUserFileMetadataAsync(
        std::string fileName) = 0;
    // Stores the bytes with the custom metadata; completes with whether they were stored (a
    // failure is logged). The uploader waits for it, so two uploads never overlap.
    virtual engine::Task<bool> StoreLocalUserDataAsync(std::string fileName, std::vector<uint8_t> data,
                                                       std::map<std::string, std::string> customMetadata) = 0;
};

}  // namespace Voredude::Storage
