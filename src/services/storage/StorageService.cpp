#include "services/storage/StorageService.h"

#include "core/GameServices.h"
#include "engine/core/Log.h"
#include "services/login/IAuthenticationService.h"

namespace Voredude::Storage {

const char* StorageService::DisabledReason() {
    auto* login = ServiceLocator::GameServices::GetService<Login::IAuthenticationService>();
    return login && login->IsAnonymous() ? AnonymousUserReason : NotLoggedInReason;
}

bool StorageService::IsEnabled() {
    return false;
}

engine::Task<std::optional<bool>> StorageService::LocalUserFileExists(std::string) {
    engine::Log::Warning(std::string("Cannot check file: ") + DisabledReason());
    co_return std::optional<bool>(false);
}

engine::Task<std::vector<uint8_t>> StorageService::DownloadLocalUserDataAsync(std::string) {
    engine::Log::Warning(std::string("Cannot download remote save. ") + DisabledReason());
    co_return std::vector<uint8_t>{};
}

engine::Task<std::shared_ptr<IStorageFileMetadata>> StorageService::DownloadLocalUserFileMetadataAsync(
    std::string) {
    engine::Log::Warning(std::string("Cannot download file metadata. ") + DisabledReason());
    co_return nullptr;
}

engine::Task<bool> StorageService::StoreLocalUserDataAsync(std::string, std::vector<uint8_t>,
                                                           std::map<std::string, std::string>) {
    engine::Log::Warning(std::string("Cannot upload remote save: ") + DisabledReason());
    co_return false;
}

}  // namespace Voredude::Storage
