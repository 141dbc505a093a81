#include "content/RemoteConfigLog.h"

#include <string>

#include "core/GameServices.h"
#include "core/ILogger.h"

namespace ZizivodiVuruv::Firebase::detail {

// Through the registered logger, so its switches for the tag decide what is written; straight
// to the engine log, with the same tag, before start-up has made one.
void LogRemoteConfig(engine::LogLevel level, std::string_view message) {
    if (auto* logger = ServiceLocator::GameServices::GetService<Logging::ILogger>()) {
        const std::string line = " " + std::string(message);
        switch (level) {
            case engine::LogLevel::Warning:
                logger->LogWarning(Logging::PackageLogTags::RemoteConfig, line);
                break;
            case engine::LogLevel::Error:
            case engine::LogLevel::Exception:
                logger->LogError(Logging::PackageLogTags::RemoteConfig, line);
                break;
            default:
                logger->Log(Logging::PackageLogTags::RemoteConfig, line);
                break;
        }
        return;
    }
    engine::Log::Write(level, "[RemoteConfig] " + std::string(message));
}

}  // namespace ZizivodiVuruv::Firebase::detail
