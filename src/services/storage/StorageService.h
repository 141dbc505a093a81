#pragma once
#include "services/storage/IStorageService.h"

namespace Voredude::Storage {

// The cloud file service of the shipped game. It is switched off: IsEnabled answers false and
// every operation logs why it did nothing, "Logged user is anonymous" while the sign-in service
// reports an anonymous player and "User is not logged in" otherwise (a player signed in with a
// provider too: the service stays off).
class StorageService final : public IStorageService {
public:
    static constexpr int DownloadTimeoutSeconds = 30;
    static constexpr int UploadTimeoutSeconds = 30;
    static constexpr int Retries = 3;

    StorageService() = default;

    bool IsEnabled() override;
    engine::Task<std::optional<bool>> LocalUserFileExists(std::string fileName) override;
    engine::Task<std::vector<uint8_t>> DownloadLocalUserDataAsync(std::string fileName) override;
    engine::Task<std::shared_ptr<IStorageFileMetadata>> DownloadLocalUserFileMetadataAsync(
        std::string fileName) override;
    engine::Task<bool> StoreLocalUserDataAsync(std::string fileName, std::vector<uint8_t> data,
                                               std::map<std::string, std::string> customMetadata) override;

    static constexpr const char* AnonymousUserReason = "Logged user is anonymous";
    static constexpr const char* NotLoggedInReason = "User is not logged in";

private:
    // Why the cloud cannot be used now.
    static const char* DisabledReason();
};

}  // namespace Voredude::Storage
