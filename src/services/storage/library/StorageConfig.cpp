/*
 * Turns the JSON settings into a StorageConfig, filling absent keys with defaults and throwing as
 * soon as a value is refused.
 */
#include "services/storage/library/StorageConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace ZizivodiVuruv::StorageService {

StorageConfig StorageConfig::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) throw std::invalid_argument("the storage configuration is not an object");
    StorageConfig config;
    const int provider = json.value("providerType", 0);
    if (provider != 0) throw std::invalid_argument("storageConfig.providerType must be 0");
    const double timeOut = json.value("timeOut", 30.0);
    // Written as a negation so that NaN is refused along with 0 and negatives; 3600 itself still
    // passes.
    if (!(timeOut > 0) || timeOut > 3600)
        throw std::invalid_argument("storageConfig.timeOut must be 0 to 3600 s");
    const int retries = json.value("retryCount", 3);
    if (retries < 0 || retries > 20) throw std::invalid_argument("storageConfig.retryCount must be 0 to 20");
    config.timeOut = static_cast<float>(timeOut);
    config.retryCount = retries;
    return config;
}

}  // namespace ZizivodiVuruv::StorageService
