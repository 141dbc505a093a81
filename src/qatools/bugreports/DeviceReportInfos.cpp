/*
 * Describes the machine and the game build as short texts, and registers the four infos that carry
 * them. Each info calls its DeviceDescription function in a member initialiser, so the value is
 * fixed once the object exists and ToJson only writes it out. Failed system queries give a
 * fallback text instead of an error.
 */
#include "qatools/bugreports/DeviceReportInfos.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>

#include "BuildPaths.h"
#include "engine/core/TypeRegistry.h"

namespace ZizivodiVuruv::BugReports {

// Tries the product name from the DMI table first, then the machine architecture from uname, such
// as "x86_64", and last "unknown". An empty first line counts as no name.
std::string DeviceDescription::Model() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    if (in && std::getline(in, model) && !model.empty()) return model;
    utsname u{};
    return uname(&u) == 0 ? std::string(u.machine) : std::string("unknown");
}

std::string DeviceDescription::OperatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    return std::string(u.sysname) + " " + u.release;
}

std::string DeviceDescription::Language() {
    // The locale's language as a name, as the device reports it; English when unset.
    const char* lang = std::getenv("LANG");
    // Two characters are enough for the table: "de_DE.UTF-8" becomes "de", hence German.
    std::string code = lang && *lang ? std::string(lang).substr(0, 2) : "en";
    static const std::pair<const char*, const char*> names[] = {
        {"en", "English"},    {"de", "German"},  {"fr", "French"},  {"es", "Spanish"}, {"it", "Italian"},
        {"pt", "Portuguese"}, {"nl", "Dutch"},   {"pl", "Polish"},  {"ru", "Russian"}, {"ja", "Japanese"},
        {"ko", "Korean"},     {"zh", "Chinese"}, {"tr", "Turkish"}, {"sv", "Swedish"},
    };
    for (const auto& [c, name] : names)
        if (code == c) return name;
    // "PO" is what the cut leaves of "POSIX".
    return code == "C" || code == "PO" ? "English" : "Unknown";
}

std::string DeviceDescription::GameVersion() {
    return PETSHOP_VERSION;
}

// The string is the key ReportInfoFactory looks up, so changing it breaks lists that still use the
// old name.
ENGINE_REGISTER_TYPE(DeviceModelReportInfo, Interfaces::IReportInfo,
                     "ZizivodiVuruv.BugReports.DeviceModelReportInfo");
ENGINE_REGISTER_TYPE(GameVersionReportInfo, Interfaces::IReportInfo,
                     "ZizivodiVuruv.BugReports.GameVersionReportInfo");
ENGINE_REGISTER_TYPE(OperatingSystemReportInfo, Interfaces::IReportInfo,
                     "ZizivodiVuruv.BugReports.OperatingSystemReportInfo");
ENGINE_REGISTER_TYPE(SystemLanguageReportInfo, Interfaces::IReportInfo,
                     "ZizivodiVuruv.BugReports.SystemLanguageReportInfo");

}  // namespace ZizivodiVuruv::BugReports
