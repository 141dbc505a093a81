/*
 * Makes reports from lists of type names. Build passes its names to the list overload of Create,
 * which asks the type registry for each one through the single overload and drops the nulls.
 */
#include "qatools/bugreports/ReportInfoFactory.h"

#include "core/ILogger.h"
#include "engine/core/TypeRegistry.h"
#include "qatools/bugreports/BugReportConfig.h"

namespace ZizivodiVuruv::BugReports {

// An unknown name gives null, not an exception; the warning is written only if a logger is set.
std::shared_ptr<Interfaces::IReportInfo> ReportInfoFactory::Create(const std::string& name) {
    auto info = engine::TypeRegistry::Global().Create<Interfaces::IReportInfo>(name);
    if (!info) {
        if (auto* logger = BugReportConfig::Logger())
            logger->LogWarning(BugReportConfig::Tag, "ReportInfo of type" + name + " not found.");
        return nullptr;
    }
    return std::shared_ptr<Interfaces::IReportInfo>(std::move(info));
}

std::vector<std::shared_ptr<Interfaces::IReportInfo>> ReportInfoFactory::Create(
    const std::vector<std::string>& names) {
    std::vector<std::shared_ptr<Interfaces::IReportInfo>> infos;
    for (const auto& name : names)
        if (auto info = Create(name)) infos.push_back(std::move(info));
    return infos;
}

// The infos are constructed here, so those that read their data in the constructor show the state
// at Build, not at sending.
std::shared_ptr<Interfaces::IReport> ReportBuilder::Build() {
    auto report = std::make_shared<Report>();
    for (auto& info : ReportInfoFactory::Create(reportInfos)) report->Add(std::move(info));
    return report;
}

}  // namespace ZizivodiVuruv::BugReports
