#include "content/RemoteConfigLog.h"

#include <string>

namespace ZizivodiVuruv::Firebase::detail {

void LogRemoteConfig(engine::LogLevel level, std::string_view message) {
    engine::Log::Write(level, "[RemoteConfig] " + std::string(message));
}

}  // namespace ZizivodiVuruv::Firebase::detail
