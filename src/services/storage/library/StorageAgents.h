#pragma once
// The cloud-storage library's agents and facades. Every facade call makes its own agent, which
// holds the progress of that one call; transfers are tried in attempts, each watched by a
// time-out that progress pushes back, failed attempts are counted against a limit, and data
// transfers wait 2^(n+2) s (n: attempts counted before) after a failed attempt. Everything runs on
// the main loop and every wait is in the engine's unscaled time, so the time scale of the game
// (paused, or sped up in tests) neither stops nor hurries a transfer.
//
// Where it departs from the first design, and why:
// - an attempt that timed out is not cancelled, but whatever it reports afterwards is ignored:
//   a late completion can no longer complete (or spoil the progress of) the attempt after it;
// - progress fractions are computed in floating point and are 0 while the total is unknown or 0;
// - downloads wait their back-off in unscaled time too (a paused game would otherwise hold a
//   download forever).
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ILogger.h"
#include "engine/core/TaskFwd.h"
#include "services/storage/library/StorageConfig.h"
#include "services/storage/library/StorageFileMetadata.h"

namespace ZizivodiVuruv::StorageService {

// A failed upload: the errors of its attempts, newest first, ending in "MaxRetriesReached".
class StorageException : public std::runtime_error {
public:
    explicit StorageException(std::vector<std::string> messages);
    const std::vector<std::string>& Messages() const { return messages_; }

private:
    std::vector<std::string> messages_;
};

class IUploadAgent {
public:
    virtual ~IUploadAgent() = default;
    virtual float UploadProgress() const = 0;
    virtual engine::Task<std::shared_ptr<IStorageFileMetadata>> UploadData(
        std::string path, std::vector<uint8_t> data, std::shared_ptr<IStorageFileMetadata> metadata) = 0;
    virtual engine::Task<std::shared_ptr<IStorageFileMetadata>> UploadMetadata(
        std::string path, std::shared_ptr<IStorageFileMetadata> modifiedMetadata) = 0;
};

class IDownloadAgent {
public:
    virtual ~IDownloadAgent() = default;
    virtual float DownloadProgress() const = 0;
    virtual engine::Task<std::optional<std::vector<uint8_t>>> DownloadData(std::string path) = 0;
    virtual engine::Task<std::shared_ptr<IStorageFileMetadata>> GetFileMetadata(std::string path) = 0;
    virtual engine::Task<FileExistsResult> FileExist(std::string path) = 0;
    virtual engine::Task<std::string> GetDownloadUrl(std::string path,
                                                     std::function<void(const std::string&)> onSuccess,
                                                     std::function<void(const std::string&)> onFailure) = 0;
};

class IDeleteAgent {
public:
    virtual ~IDeleteAgent() = default;
    virtual engine::Task<bool> DeleteAsync(std::string filePath) = 0;
};

class StorageUploader {
public:
    static engine::Task<std::shared_ptr<IStorageFileMetadata>> UploadData(
        std::string path, std::vector<uint8_t> data, ProviderType providerType, UploadProperties properties,
        Logging::ILogger& logger, std::shared_ptr<IStorageFileMetadata> metadata);
    static engine::Task<std::shared_ptr<IStorageFileMetadata>> UploadMetadata(
        std::string path, std::shared_ptr<IStorageFileMetadata> metadata, ProviderType providerType,
        UploadProperties properties, Logging::ILogger& logger);
    static std::shared_ptr<IUploadAgent> GetUploadAgent(ProviderType providerType,
                                                        UploadProperties properties,
                                                        Logging::ILogger& logger);
};

class StorageDownloader {
public:
    static engine::Task<std::optional<std::vector<uint8_t>>> Download(std::string path,
                                                                      ProviderType providerType,
                                                                      DownloadProperties properties,
                                                                      Logging::ILogger& logger);
    static engine::Task<std::shared_ptr<IStorageFileMetadata>> GetFileMetadata(std::string path,
                                                                               ProviderType providerType,
                                                                               DownloadProperties properties,
                                                                               Logging::ILogger& logger);
    static engine::Task<FileExistsResult> FileExistInRemoteServer(std::string path, ProviderType providerType,
                                                                  Logging::ILogger& logger);
    static std::shared_ptr<IDownloadAgent> GetDownloadAgent(ProviderType providerType,
                                                            DownloadProperties properties,
                                                            Logging::ILogger& logger);
};

class StorageDeleter {
public:
    static engine::Task<bool> Delete(std::string path, ProviderType providerType, Logging::ILogger& logger);
    static std::shared_ptr<IDeleteAgent> GetDeleteAgent(ProviderType providerType, Logging::ILogger& logger);
};

}  // namespace ZizivodiVuruv::StorageService
