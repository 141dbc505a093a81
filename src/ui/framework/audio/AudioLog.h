#pragma once
// The audio library's log lines: the package tag in square brackets, then the message.
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace ZizivodiVuruv {

// The maker's fixed list of package tags; only the audio tag is used here.
enum class PackageLogTags { Audio = 2 };

namespace detail {
inline void AudioLog(engine::LogLevel level, std::string_view message) {
    engine::Log::Write(level, "[Audio] " + std::string(message));
}
}  // namespace detail

}  // namespace ZizivodiVuruv
