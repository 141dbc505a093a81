#pragma once
#include <memory>
#include <string>

#include "engine/sdk/CloudFolderStorage.h"
#include "services/storage/IStorageService.h"

namespace Voredude::Storage {

// The cloud file service over the folder stand-in, for one fixed local player. Enabled; every
// failure is logged and reported as the interface says (a failed check as none).
class CloudFolderStorageService final : public IStorageService {
public:
    static constexpr const char* LocalUserId = "local-player";

    explicit CloudFolderStorageService(std::shared_ptr<engine::sdk::CloudFolderStorage> storage,
                                       std::string userId = LocalUserId);

    bool IsEnabled() override { return true; }
    engine::Task<std::optional<bool>> LocalUserFileExists(std::string fileName) override;
    engine::Task<std::vector<uint8_t>> DownloadLocalUserDataAsync(std::string fileName) override;
    engine::Task<std::shared_ptr<IStorageFileMetadata>> DownloadLocalUserFileMetadataAsync(
        std::string fileName) override;
    engine::Task<bool> StoreLocalUserDataAsync(std::string fileName, std::vector<uint8_t> data,
                                               std::map<std::string, std::string> customMetadata) override;

    engine::sdk::CloudFolderStorage& Storage() { return *storage_; }

private:
    std::shared_ptr<engine::sdk::CloudFolderStorage> storage_;
    std::string userId_;
};

}  // namespace Voredude::Storage
