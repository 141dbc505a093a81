#pragma once
// The "BuildInfo" label of the tester panel: the application version and, when the build wrote
// a manifest, where and from what it was built. Worked out once per process.
#include <optional>
#include <string>

#include "engine/core/TaskFwd.h"

namespace QAToolsPanel {
class QAToolsRegistry;
}

namespace QATools {

class BuildInfo {
public:
    // The label's text (cached after the first call). Fails when the build's manifest is not
    // a JSON object; the cache then stays empty.
    static engine::Task<std::string> ShowBuildInfo();

    // The text for a manifest's contents (none: no manifest was found). Throws
    // std::runtime_error when the manifest is not a JSON object.
    static std::string Compose(const std::optional<std::string>& manifest, const std::string& appVersion);
    // The manifest the build wrote, if it is there.
    static std::optional<std::string> ReadManifest();
    static std::string AppVersion();
    // Forgets the cached text (tests).
    static void ResetCache();
    // The "BuildInfo" label.
    static void Declare(QAToolsPanel::QAToolsRegistry& registry);

    static constexpr const char* EngineName = "Engine";
};

}  // namespace QATools
