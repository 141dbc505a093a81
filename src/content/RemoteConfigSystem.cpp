/*
 * Forwards construction and start-up to the wrapped RemoteConfig: Initialize awaits its start
 * first, then returns what awaiting Initialized() yields.
 */
#include "content/RemoteConfigSystem.h"

namespace Voredude::RemoteConfig {

RemoteConfigSystem::RemoteConfigSystem(ZizivodiVuruv::Firebase::RemoteConfigSettings settings)
    : remoteConfig_(std::make_unique<ZizivodiVuruv::Firebase::RemoteConfig>(std::move(settings))) {}

engine::Task<bool> RemoteConfigSystem::Initialize() {
    co_await remoteConfig_->Initialize();
    co_return co_await remoteConfig_->Initialized();
}

}  // namespace Voredude::RemoteConfig
