#pragma once
// Report texts. The JSON formatter writes the report as {"ReportInfos": [...]}, in one of
// four forms: indented, one compact line per info, compact, or compact without any quotes.
#include <memory>
#include <string>

#include "qatools/bugreports/ReportInfo.h"

namespace ZizivodiVuruv::BugReports {

enum class MinifyOptions { Beautified = 0, Normal = 1, Condensed = 2, Extreme = 3 };

class ReportFormatter : public Interfaces::IReportFormatter {};

class JsonReportFormatter final : public ReportFormatter {
public:
    explicit JsonReportFormatter(MinifyOptions minify = MinifyOptions::Condensed) : Minify(minify) {}
    // Creates each info in turn (awaiting each), then writes the text.
    engine::Task<std::string> Format(std::shared_ptr<Interfaces::IReport> report) override;
    MinifyOptions Minify;
};

}  // namespace ZizivodiVuruv::BugReports
