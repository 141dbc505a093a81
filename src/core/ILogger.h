#pragma once
// The logger the maker's libraries take in their constructors and factories. Each level
// takes a package tag or a free text tag. Logging never throws and may be called from any
// thread.
#include <exception>
#include <string_view>

#include "core/PackageLogTags.h"

namespace ZizivodiVuruv::Logging {

class ILogger {
public:
    virtual ~ILogger() = default;
    virtual void Log(PackageLogTags tag, std::string_view message) = 0;
    virtual void Log(std::string_view tag, std::string_view message) = 0;
    virtual void LogWarning(PackageLogTags tag, std::string_view message) = 0;
    virtual void LogWarning(std::string_view tag, std::string_view message) = 0;
    virtual void LogError(PackageLogTags tag, std::string_view message) = 0;
    virtual void LogError(std::string_view tag, std::string_view message) = 0;
    virtual void LogException(PackageLogTags tag, const std::exception& exception) = 0;
};

}  // namespace ZizivodiVuruv::Logging
