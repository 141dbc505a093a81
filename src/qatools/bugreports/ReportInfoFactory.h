#pragma once
// Report infos made by class name (designer data lists them by name). Infos register their
// names with the engine's type registry under IReportInfo.
#include <memory>
#include <string>
#include <vector>

#include "qatools/bugreports/ReportInfo.h"

namespace ZizivodiVuruv::BugReports {

class ReportInfoFactory {
public:
    // One info per name, in order; a name no info has is left out with the warning
    // "ReportInfo of type<name> not found.".
    static std::vector<std::shared_ptr<Interfaces::IReportInfo>> Create(
        const std::vector<std::string>& names);
    static std::shared_ptr<Interfaces::IReportInfo> Create(const std::string& name);
};

// The designer's list of infos: Build makes a new report holding one fresh info per entry.
class ReportBuilder final : public Interfaces::IReportBuilder {
public:
    explicit ReportBuilder(std::vector<std::string> reportInfos = {}) : reportInfos(std::move(reportInfos)) {}
    std::shared_ptr<Interfaces::IReport> Build() override;
    std::vector<std::string> reportInfos;
};

}  // namespace ZizivodiVuruv::BugReports
