/*
 * Filters log lines by tag and level and hands the remaining ones to the engine log. The
 * constructor flattens both configuration lists into one map keyed by tag text, so package tags
 * and game tags share one set of names. The PackageLogTags overloads turn the tag into its name
 * and forward to the text overloads, which ask IsActive before they build a line.
 */
#include "core/Logger.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"

namespace ZizivodiVuruv::Logging {
namespace {

// Appends the outermost message first, then recurses into the nested one: "load" wrapping "parse"
// gives "load", an empty line, "parse", an empty line. rethrow_if_nested does nothing when no
// exception is nested, which ends the recursion.
void AppendExceptionChain(const std::exception& e, std::string& out) {
    // C++ exceptions carry no stack trace, so each exception contributes its message and
    // the empty line that separates it from the next.
    out += e.what();
    out += "\n\n";
    try {
        std::rethrow_if_nested(e);
    } catch (const std::exception& inner) {
        AppendExceptionChain(inner, out);
    } catch (...) {
        // A nested object that is not a std::exception has no message to read and cannot be
        // followed further, so the chain ends here.
        out += "unknown exception\n\n";
    }
}

}  // namespace

Logger::Logger(const LoggerConfig& config) {
    auto add = [this](const std::string& name, const ILoggerActiveTag& tag) {
        // Only the four switches are copied into the map; the name survives as the key. A game
        // entry "Ads" beside the package entry "Ads" also counts as a duplicate.
        if (!activeTags.emplace(name, tag).second) {
            throw std::invalid_argument("Logger config has two entries for tag '" + name + "'");
        }
    };
    for (const auto& entry : config.PackagesActiveTags) add(std::string(ToString(entry.Tag)), entry);
    for (const auto& entry : config.GameActiveTags) add(entry.Tag, entry);
}

std::unique_ptr<Logger> Logger::Create(const std::filesystem::path& dataFolder) {
    // Set before the file is opened, so it stays in effect even when loading throws.
    engine::Log::SetInfoStackTrace(false);
    const auto path = dataFolder / "resources" / "LoggerConfigProd.json";
    std::ifstream file(path);
    if (!file) throw std::runtime_error("Asset 'LoggerConfigProd' not found at " + path.string());
    return std::make_unique<Logger>(LoggerConfig::FromJson(nlohmann::json::parse(file)));
}

bool Logger::IsActive(std::string_view tag, Level level) const {
    auto it = activeTags.find(tag);
    if (it == activeTags.end()) return true;
    const ILoggerActiveTag& t = it->second;
    switch (level) {
        case Level::Log:
            return t.IsLogActive;
        case Level::Warning:
            return t.IsWarningLogActive;
        case Level::Error:
            return t.IsErrorLogActive;
        case Level::Exception:
            return t.IsExceptionLogActive;
    }
    // Reached only by a value outside the four levels, which is then written.
    return true;
}

std::string Logger::Compose(std::string_view tag, std::string_view message) {
    std::string line;
    // The 2 is for the brackets: "Ads" and "ready" need 3 + 5 + 2 = 10 characters for
    // "[Ads]ready".
    line.reserve(tag.size() + message.size() + 2);
    line += '[';
    line += tag;
    line += ']';
    line += message;
    return line;
}

void Logger::Log(PackageLogTags tag, std::string_view message) {
    Log(ToString(tag), message);
}
void Logger::LogWarning(PackageLogTags tag, std::string_view message) {
    LogWarning(ToString(tag), message);
}
void Logger::LogError(PackageLogTags tag, std::string_view message) {
    LogError(ToString(tag), message);
}
void Logger::LogException(PackageLogTags tag, const std::exception& exception) {
    LogException(ToString(tag), exception);
}

void Logger::Log(std::string_view tag, std::string_view message) {
    if (IsActive(tag, Level::Log)) engine::Log::Info(Compose(tag, message));
}
void Logger::LogWarning(std::string_view tag, std::string_view message) {
    if (IsActive(tag, Level::Warning)) engine::Log::Warning(Compose(tag, message));
}
void Logger::LogError(std::string_view tag, std::string_view message) {
    if (IsActive(tag, Level::Error)) engine::Log::Error(Compose(tag, message));
}
void Logger::LogException(std::string_view tag, const std::exception& exception) {
    // Checked first so that a switched-off tag does not pay for rethrowing the whole chain.
    if (!IsActive(tag, Level::Exception)) return;
    std::string message = "--- !! Start of Exception Stack !! ---\n\n";
    AppendExceptionChain(exception, message);
    message += "--- !! End of Exception Stack !! ---";
    engine::Log::Exception(Compose(tag, message));
}

}  // namespace ZizivodiVuruv::Logging
