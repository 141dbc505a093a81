#pragma once
// The remote configuration's log lines carry the package tag "[RemoteConfig]". Until the
// maker logger is wired in, they go to the engine log through this one function.
#include <string_view>

#include "engine/core/Log.h"

namespace ZizivodiVuruv::Firebase::detail {

void LogRemoteConfig(engine::LogLevel level, std::string_view message);

}  // namespace ZizivodiVuruv::Firebase::detail
