#pragma once
// The settings of the cloud-storage library: which backend, and how long and how often a
// transfer is tried.
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace ZizivodiVuruv::StorageService {

// Only the backend's cloud storage exists; a facade asked for another value gets no agent.
enum class ProviderType { Firebase = 0 };

// Designer data: provider, time-out of each attempt in seconds, counted attempts allowed.
class StorageConfig {
public:
    ProviderType providerType = ProviderType::Firebase;
    float timeOut = 30;
    int32_t retryCount = 3;

    ProviderType GetProviderType() const { return providerType; }
    float TimeOut() const { return timeOut; }
    int32_t RetryCount() const { return retryCount; }
    // A byte limit, whatever the name says: the largest 32-bit value.
    int32_t MaxMbDownloadAmount() const { return std::numeric_limits<int32_t>::max(); }

    // {"providerType": 0, "timeOut": 30, "retryCount": 3}; a bad value names itself.
    static StorageConfig FromJson(const nlohmann::json& json);
};

struct UploadProperties {
    float TimeOut = 0;
    int32_t MaxRetryCount = 0;
    std::function<void(float)> OnProgressUpdate;
};

struct DownloadProperties {
    float TimeOut = 0;
    int32_t MaxRetryCount = 0;
    int32_t MaxMbDownloadAmount = 100;  // bytes
    std::function<void(float)> OnProgressUpdate;
};

enum class FileExistsResult { NotExists = 0, Exists = 1, Unknown = 2 };

}  // namespace ZizivodiVuruv::StorageService
