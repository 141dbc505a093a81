#pragma once
#include <stdexcept>
#include <string>

namespace Voredude::SaveService {

// The core row names a format version this build cannot read (or none at all).
class OutdatedSaveException : public std::runtime_error {
public:
    OutdatedSaveException(std::string currentVersion, std::string saveVersion)
        : std::runtime_error("Current serializer version '" + currentVersion +
                             "' is incompatible with saved version '" + saveVersion + "'"),
          currentVersion_(std::move(currentVersion)),
          saveVersion_(std::move(saveVersion)) {}

    const std::string& CurrentVersion() const { return currentVersion_; }
    const std::string& SaveVersion() const { return saveVersion_; }

private:
    std::string currentVersion_;
    std::string saveVersion_;
};

}  // namespace Voredude::SaveService
