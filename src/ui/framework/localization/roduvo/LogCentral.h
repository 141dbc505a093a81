#pragma once
// The library's error sink: positional "{0}" arguments, written to the engine log as errors
// with the prefix "[RoduvoLocalization]", so missing keys and languages are reported.
#include <string>
#include <vector>

namespace ZizivodiVuruv::RoduvoLocalization {

class LogCentral {
public:
    static void LogError(const std::string& logMessage, const std::vector<std::string>& options = {});
};

}  // namespace ZizivodiVuruv::RoduvoLocalization
