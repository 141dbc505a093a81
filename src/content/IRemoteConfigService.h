#pragma once
// The game's remote configuration, registered in GameServices once initialised.
#include <optional>
#include <string>

#include "content/RemoteConfig.h"
#include "engine/core/Task.h"

namespace Voredude::RemoteConfig {

class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;

    // The maker's service, handed to maker libraries as IRemoteConfig.
    virtual ZizivodiVuruv::Firebase::RemoteConfig& RemoteConfig() = 0;
    // Yields true once initialised.
    virtual engine::Task<bool> Initialize() = 0;
    // Text, remote when valid, else the local default.
    virtual std::string GetValue(const std::string& key) = 0;
    // Text from the backend only (empty when it has none or the value fails its schema).
    virtual std::string GetRemoteValue(const std::string& key) = 0;

    template <typename T>
    std::optional<T> GetValue(const std::string& key) {
        return RemoteConfig().template GetValue<T>(key);
    }
    template <typename T>
    std::optional<T> GetRemoteValue(const std::string& key) {
        return RemoteConfig().template GetRemoteValue<T>(key);
    }
    // A remote-only value read over the reader's own designer values (see RemoteConfig.h).
    template <typename T>
    T GetRemoteValueOver(
        const std::string& key, T base,
        ZizivodiVuruv::Firebase::MemberNames mode = ZizivodiVuruv::Firebase::MemberNames::IgnoreCase) {
        return RemoteConfig().template GetRemoteValueOver<T>(key, std::move(base), mode);
    }
};

}  // namespace Voredude::RemoteConfig
