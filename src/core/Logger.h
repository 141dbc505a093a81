#pragma once
// The maker's logger: writes "[" + tag + "]" + message to the engine log at the matching
// level, unless the configuration switches that tag's level off. The switches are fixed at
// construction and only read afterwards, so logging is safe from any thread.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/ILogger.h"
#include "core/LoggerConfig.h"

namespace ZizivodiVuruv::Logging {

class Logger final : public ILogger {
public:
    // Throws std::invalid_argument when two entries share a tag name.
    explicit Logger(const LoggerConfig& config);

    // Loads the asset "LoggerConfigProd" (resources/LoggerConfigProd.json under the data
    // folder) and makes the logger from it; information lines get no stack trace. Runs
    // synchronously; a start-up step can wrap it in a task. Throws std::runtime_error when
    // the asset is missing, and the JSON reader's error when it is malformed.
    static std::unique_ptr<Logger> Create(const std::filesystem::path& dataFolder);

    void Log(PackageLogTags tag, std::string_view message) override;
    void Log(std::string_view tag, std::string_view message) override;
    void LogWarning(PackageLogTags tag, std::string_view message) override;
    void LogWarning(std::string_view tag, std::string_view message) override;
    void LogError(PackageLogTags tag, std::string_view message) override;
    void LogError(std::string_view tag, std::string_view message) override;
    void LogException(PackageLogTags tag, const std::exception& exception) override;
    void LogException(std::string_view tag, const std::exception& exception);

private:
    enum class Level { Log, Warning, Error, Exception };
    bool IsActive(std::string_view tag, Level level) const;
    static std::string Compose(std::string_view tag, std::string_view message);

    // Looked up by string_view without building a string for every line.
    struct TagHash {
        using is_transparent = void;
        size_t operator()(std::string_view tag) const noexcept { return std::hash<std::string_view>{}(tag); }
    };
    std::unordered_map<std::string, ILoggerActiveTag, TagHash, std::equal_to<>> activeTags;
};

}  // namespace ZizivodiVuruv::Logging
