#pragma once
// The library's device infos: model, game version, operating system and language, each taken
// from the machine when the info is made.
#include <string>

#include "qatools/bugreports/ReportInfo.h"

namespace ZizivodiVuruv::BugReports {

// What the machine says of itself (shared with the issue-tracker tool's system text).
struct DeviceDescription {
    static std::string Model();
    static std::string OperatingSystem();
    static std::string Language();
    static std::string GameVersion();
};

class DeviceModelReportInfo final : public ReportInfo {
public:
    std::string DeviceModel = DeviceDescription::Model();
    nlohmann::ordered_json ToJson() const override { return {{"DeviceModel", DeviceModel}}; }
};

class GameVersionReportInfo final : public ReportInfo {
public:
    std::string GameVersion = DeviceDescription::GameVersion();
    nlohmann::ordered_json ToJson() const override { return {{"GameVersion", GameVersion}}; }
};

class OperatingSystemReportInfo final : public ReportInfo {
public:
    std::string OperatingSystem = DeviceDescription::OperatingSystem();
    nlohmann::ordered_json ToJson() const override { return {{"OperatingSystem", OperatingSystem}}; }
};

class SystemLanguageReportInfo final : public ReportInfo {
public:
    std::string SystemLanguage = DeviceDescription::Language();
    nlohmann::ordered_json ToJson() const override { return {{"SystemLanguage", SystemLanguage}}; }
};

}  // namespace ZizivodiVuruv::BugReports
