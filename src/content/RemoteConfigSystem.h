/*
 * Implements IRemoteConfigService by passing its calls to the one RemoteConfig it owns, and keeps
 * no values of its own.
 */
#pragma once
// The game's thin layer over one maker RemoteConfig.
#include <memory>

#include "content/IRemoteConfigService.h"

namespace Voredude::RemoteConfig {

class RemoteConfigSystem : public IRemoteConfigService {
public:
    explicit RemoteConfigSystem(ZizivodiVuruv::Firebase::RemoteConfigSettings settings = {});

    ZizivodiVuruv::Firebase::RemoteConfig& RemoteConfig() override { return *remoteConfig_; }
    engine::Task<bool> Initialize() override;
    // An override hides the base class's other overloads of the same name; the using declarations
    // below make them callable again.
    std::string GetValue(const std::string& key) override { return remoteConfig_->GetValue(key); }
    std::string GetRemoteValue(const std::string& key) override { return remoteConfig_->GetRemoteValue(key); }
    using IRemoteConfigService::GetRemoteValue;
    using IRemoteConfigService::GetValue;

private:
    std::unique_ptr<ZizivodiVuruv::Firebase::RemoteConfig> remoteConfig_;
};

}  // namespace Voredude::RemoteConfig
