/*
 * Builds the text of a tester-panel label from the application version and an optional JSON
 * manifest on disk. Declare registers ShowBuildInfo as the label's operation; its first successful
 * call reads the manifest, composes the text and stores it in a process-wide cache that later
 * calls return. ResetCache empties that cache, so the next call reads the file again.
 */
#include "qatools/widgets/BuildInfo.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "BuildPaths.h"
#include "qatools/panel/QAToolsAttributes.h"

namespace QATools {

namespace {

std::string& Cache() {
    static std::string text;
    return text;
}

std::string Entry(const std::string& label, const std::string& value) {
    return label + ":\n<color=yellow>" + value + "</color>\n";
}

// Strings are taken raw because dump() would keep their JSON quotes; other values use their JSON
// form, so the number 42 becomes 42 and null becomes "null".
std::string PlainText(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

std::string BuildInfo::AppVersion() {
    return PETSHOP_VERSION;
}

std::optional<std::string> BuildInfo::ReadManifest() {
    std::ifstream in(PETSHOP_BUILD_MANIFEST, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string BuildInfo::Compose(const std::optional<std::string>& manifest, const std::string& appVersion) {
    const std::string engineName = EngineName;
    if (!manifest) return "\n" + engineName + " Editor\n\n" + Entry("App Version", appVersion) + "\n";
    // With exceptions off, malformed JSON yields a discarded value, which is not an object, so the
    // check below rejects it too.
    auto json = nlohmann::json::parse(*manifest, nullptr, false);
    if (!json.is_object()) throw std::runtime_error("The build manifest is not a JSON object");
    std::string lowerEngine;
    for (char c : engineName) lowerEngine += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string text = "\n" + Entry("App Version", appVersion);
    // A key the manifest lacks drops its whole entry, while the blank lines between groups stay.
    auto add = [&](const std::string& label, const std::string& key) {
        if (json.contains(key)) text += Entry(label, PlainText(json[key]));
    };
    add("Build Target", "cloudBuildTargetName");
    add("Build Environment", "buildEnv");
    add("Build Number", "buildNumber");
    add("Build Id", "buildId");
    add("Start Time", "buildStartTime");
    text += "\n";
    add("Project Id", "projectId");
    add("Bundle Id", "bundleId");
    // The key follows the engine name in lower case: "Engine" gives "engineVersion".
    add(engineName + " Version", lowerEngine + "Version");
    add("XCode Version", "xcodeVersion");
    text += "\n";
    add("Branch", "scmBranch");
    add("Commit", "scmCommitId");
    text += "\n";
    return text;
}

engine::Task<std::string> BuildInfo::ShowBuildInfo() {
    // Composed text starts with a newline, so an empty cache can only mean "not worked out yet".
    // If Compose throws, nothing is assigned and the next call tries again.
    if (Cache().empty()) Cache() = Compose(ReadManifest(), AppVersion());
    co_return Cache();
}

void BuildInfo::ResetCache() {
    Cache().clear();
}

void BuildInfo::Declare(QAToolsPanel::QAToolsRegistry& r) {
    using namespace QAToolsPanel;
    QAToolsLabel d;
    d.category = "BuildInfo";
    d.UpdateFrequency = 0.1f;
    d.Color = engine::Color(0, 0.24f, 0.5f, 0.9f);
    r.Declare(MakeOperation("BuildInfo.ShowBuildInfo", &BuildInfo::ShowBuildInfo), d);
}

}  // namespace QATools
