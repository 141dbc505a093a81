/*
 * Picks the cloud storage from the environment: a usable folder gives the folder-backed service,
 * and otherwise the result is a StorageService in its default Off state, so callers get an object
 * either way.
 */
#include "services/storage/StorageServiceFactory.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "services/storage/CloudFolderStorageService.h"
#include "services/storage/StorageService.h"

namespace Voredude::Storage {

std::unique_ptr<IStorageService> StorageServiceFactory::Create() {
    using engine::sdk::CloudFolderStorage;
    if (auto folder = CloudFolderStorage::FolderFromEnvironment()) {
        engine::Log::Info("[StorageService] Cloud saves go to the folder " + folder->string());
        return std::make_unique<CloudFolderStorageService>(std::make_shared<CloudFolderStorage>(*folder));
    }
    // Read again to tell an unset or empty variable, which needs no message, from a value that was
    // set but refused.
    const char* value = std::getenv(CloudFolderStorage::FolderVariable().c_str());
    if (value && *value) {
        engine::Log::Warning(std::string("[StorageService] ") + CloudFolderStorage::FolderVariable() +
                             " must name an absolute folder; cloud saves stay off");
    }
    return std::make_unique<StorageService>();
}

}  // namespace Voredude::Storage
