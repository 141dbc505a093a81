#pragma once
// A remote value of the economy read into its record: through the remote configuration when it
// is registered (remote over the local default), else from the local defaults alone (tools,
// tests). None when the key has no value or it does not read (logged).
#include <exception>
#include <optional>
#include <string>

#include "content/ConfigDefaults.h"
#include "content/IRemoteConfigService.h"
#include "content/RemoteJsonReader.h"
#include "core/GameServices.h"
#include "engine/core/Log.h"

namespace Voredude::Economy {

template <typename T>
std::optional<T> RemoteValue(const std::string& key) {
    if (auto* remote = ServiceLocator::GameServices::GetService<RemoteConfig::IRemoteConfigService>())
        return remote->GetValue<T>(key);
    try {
        const auto& defaults = ZizivodiVuruv::Firebase::ConfigDefaults::Get();
        auto it = defaults.find(key);
        if (it == defaults.end() || it->second.empty()) return std::nullopt;
        return ZizivodiVuruv::Firebase::RemoteJsonReader::Read<T>(it->second);
    } catch (const std::exception& e) {
        engine::Log::Error("[Economy] The default of '" + key + "' cannot be read: " + e.what());
        return std::nullopt;
    }
}

}  // namespace Voredude::Economy
