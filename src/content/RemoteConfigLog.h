#pragma once
// The remote configuration's log lines carry the package tag "[RemoteConfig]". They go through
// the registered logger (its switches for the tag apply), else straight to the engine log.
#include <string_view>

#include "engine/core/Log.h"

namespace ZizivodiVuruv::Firebase::detail {

void LogRemoteConfig(engine::LogLevel level, std::string_view message);

}  // namespace ZizivodiVuruv::Firebase::detail
