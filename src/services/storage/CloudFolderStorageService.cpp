/*
 * Serves one fixed player's cloud files from a folder-backed store, passing that player's id with
 * each storage call. The checks and downloads finish within the call, and only the upload waits.
 * An exception becomes a log line and a neutral result (none, empty, null or false), except that a
 * cancelled upload passes through to the caller.
 */
#include "services/storage/CloudFolderStorageService.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Voredude::Storage {

namespace {

// The store runs in its own frame holding the stand-in, so it may outlive the service.
engine::Task<bool> Store(std::shared_ptr<engine::sdk::CloudFolderStorage> storage, std::string userId,
                         std::string fileName, std::vector<uint8_t> data,
                         std::map<std::string, std::string> customMetadata) {
    try {
        // The file name is copied, not moved, because the error text below still needs it.
        auto upload = storage->UploadAsync(userId, fileName, std::move(data), std::move(customMetadata));
        co_await upload;
        co_return true;
    } catch (const engine::OperationCanceledException&) {
        // This handler stands first so that a cancel reaches the caller as a cancel, with no error
        // logged and no false returned.
        throw;
    } catch (const std::exception& e) {
        engine::Log::Error(engine::Format("Failed to upload file '{0}'. Exception:\n\n{1}", fileName,
                                          engine::DescribeException(e)));
    }
    co_return false;
}

}  // namespace

CloudFolderStorageService::CloudFolderStorageService(std::shared_ptr<engine::sdk::CloudFolderStorage> storage,
                                                     std::string userId)
    : storage_(std::move(storage)), userId_(std::move(userId)) {}

engine::Task<std::optional<bool>> CloudFolderStorageService::LocalUserFileExists(std::string fileName) {
    try {
        co_return std::optional<bool>(storage_->Exists(userId_, fileName));
    } catch (const std::exception& e) {
        engine::Log::Error(
            engine::Format("Failed to check file. Error:\n\n{0}", engine::DescribeException(e)));
    }
    co_return std::nullopt;
}

engine::Task<std::vector<uint8_t>> CloudFolderStorageService::DownloadLocalUserDataAsync(
    std::string fileName) {
    try {
        // A stored empty file and a failed download both give an empty vector; only the failure
        // leaves a log line.
        co_return storage_->Download(userId_, fileName);
    } catch (const std::exception& e) {
        engine::Log::Error(
            engine::Format("Failed to download file. Error:\n\n{0}", engine::DescribeException(e)));
    }
    co_return std::vector<uint8_t>{};
}

engine::Task<std::shared_ptr<IStorageFileMetadata>>
CloudFolderStorageService::DownloadLocalUserFileMetadataAsync(std::string fileName) {
    try {
        auto custom = storage_->DownloadMetadata(userId_, fileName);
        // A file without metadata gives null silently, while a failed read gives null with a log
        // line.
        if (!custom) co_return nullptr;
        co_return std::make_shared<StorageFileMetadata>(std::move(*custom));
    } catch (const std::exception& e) {
        engine::Log::Error(
            engine::Format("Failed to download file metadata. Error:\n\n{0}", engine::DescribeException(e)));
    }
    co_return nullptr;
}

engine::Task<bool> CloudFolderStorageService::StoreLocalUserDataAsync(
    std::string fileName, std::vector<uint8_t> data, std::map<std::string, std::string> customMetadata) {
    // Not a coroutine itself: both members are copied into Store's parameters before this returns,
    // so nothing reads this object afterwards.
    return Store(storage_, userId_, std::move(fileName), std::move(data), std::move(customMetadata));
}

}  // namespace Voredude::Storage
