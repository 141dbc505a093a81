#pragma once
#include "services/storage/IStorageService.h"

namespace Voredude::Storage {

// The player's files in the cloud storage, kept under "user/" + user id + "/" + file name and
// moved through the cloud-storage library (30 s per attempt, 3 attempts). The shipped game makes
// it switched off: IsEnabled answers false and every operation logs why it did nothing, "Logged
// user is anonymous" while the sign-in service reports an anonymous player and "User is not
// logged in" otherwise (a player signed in with a provider too: the service stays off). Made
// with SignedInPlayers, it is on while a player is signed in with a provider, and then stores,
// checks and fetches through the library.
class StorageService final : public IStorageService {
public:
    enum class Availability { Off, SignedInPlayers };

    static constexpr int DownloadTimeoutSeconds = 30;
    static constexpr int UploadTimeoutSeconds = 30;
    static constexpr int Retries = 3;
    // A byte limit, whatever the library calls it.
    static constexpr int32_t MaxDownloadBytes = 1000000;

    StorageService() = default;
    explicit StorageService(Availability availability) : availability_(availability) {}

    bool IsEnabled() override;
    engine::Task<std::optional<bool>> LocalUserFileExists(std::string fileName) override;
    engine::Task<std::vector<uint8_t>> DownloadLocalUserDataAsync(std::string fileName) override;
    engine::Task<std::shared_ptr<IStorageFileMetadata>> DownloadLocalUserFileMetadataAsync(
        std::string fileName) override;
    engine::Task<bool> StoreLocalUserDataAsync(std::string fileName, std::vector<uint8_t> data,
                                               std::map<std::string, std::string> customMetadata) override;

    static constexpr const char* AnonymousUserReason = "Logged user is anonymous";
    static constexpr const char* NotLoggedInReason = "User is not logged in";

    static std::string FormatUserDataPath(const std::string& userId, const std::string& fileName);

private:
    // Whether the operation may go on; when not, logs the refusal text and the reason. Sets the
    // player's remote path.
    bool CanRun(const char* refusal, const std::string& fileName, std::string& path);

    Availability availability_ = Availability::Off;
};

}  // namespace Voredude::Storage
