#pragma once
#include <memory>

#include "services/storage/IStorageService.h"

namespace Voredude::Storage {

class StorageServiceFactory {
public:
    // The shipped, disabled StorageService; or, when PETSHOP_CLOUD_FOLDER names an absolute
    // folder, the folder stand-in for the fixed local player (logged once).
    static std::unique_ptr<IStorageService> Create();
};

}  // namespace Voredude::Storage
