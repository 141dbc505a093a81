/*
 * Fills the placeholders of a message and writes it to the engine log under the library's prefix.
 */
#include "ui/framework/localization/roduvo/LogCentral.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace ZizivodiVuruv::RoduvoLocalization {

void LogCentral::LogError(const std::string& logMessage, const std::vector<std::string>& options) {
    std::string text = logMessage;
    // Without options the message skips the formatter, so braces in it are logged literally.
    if (!options.empty()) {
        std::vector<engine::FormatArg> args(options.begin(), options.end());
        try {
            text = engine::FormatList(logMessage, args);
        } catch (const std::exception&) {
            // Logging never fails: keep the unformatted text.
        }
    }
    engine::Log::Error("[RoduvoLocalization] " + text);
}

}  // namespace ZizivodiVuruv::RoduvoLocalization
