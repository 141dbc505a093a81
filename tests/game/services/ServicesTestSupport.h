/*
 * Turns calls on the libraries' logger interface into lines of the engine log, where a test can
 * look for them. A tag given as an enum value is first changed to its name, so both kinds of tag
 * end in the same form. The method called decides the level: Info, Warning or Error. The logger
 * holds no state of its own.
 */
#pragma once
// Small helpers the player-services tests share.
#include <string>
#include <string_view>

#include "core/ILogger.h"
#include "engine/core/Log.h"

namespace services_test {

// The maker's logger as the libraries use it: "[<tag>]<message>" into the engine log.
class EngineLogger final : public ZizivodiVuruv::Logging::ILogger {
public:
    using Tags = ZizivodiVuruv::Logging::PackageLogTags;
    void Log(Tags tag, std::string_view message) override { engine::Log::Info(Line(Name(tag), message)); }
    void Log(std::string_view tag, std::string_view message) override {
        engine::Log::Info(Line(tag, message));
    }
    void LogWarning(Tags tag, std::string_view message) override {
        engine::Log::Warning(Line(Name(tag), message));
    }
    void LogWarning(std::string_view tag, std::string_view message) override {
        engine::Log::Warning(Line(tag, message));
    }
    void LogError(Tags tag, std::string_view message) override {
        engine::Log::Error(Line(Name(tag), message));
    }
    void LogError(std::string_view tag, std::string_view message) override {
        engine::Log::Error(Line(tag, message));
    }
    // An exception is logged at Error level with its message alone; its type does not appear in
    // the line.
    void LogException(Tags tag, const std::exception& e) override {
        engine::Log::Error(Line(Name(tag), e.what()));
    }

private:
    static std::string_view Name(Tags tag) { return ZizivodiVuruv::Logging::ToString(tag); }
    // There is no space after the bracket: tag "Shop" and message "open" give "[Shop]open". The
    // views are copied into strings before they are joined.
    static std::string Line(std::string_view tag, std::string_view message) {
        return "[" + std::string(tag) + "]" + std::string(message);
    }
};

}  // namespace services_test
