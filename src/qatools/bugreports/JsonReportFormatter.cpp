/*
 * Turns a report into text in two passes: Create is awaited on the infos one after another, and
 * only then is ToJson called, so an info that fetches its data has it by the time it is written.
 */
#include "qatools/bugreports/JsonReportFormatter.h"

#include <algorithm>

namespace ZizivodiVuruv::BugReports {

engine::Task<std::string> JsonReportFormatter::Format(std::shared_ptr<Interfaces::IReport> report) {
    // Read before the first wait: the formatter need not outlive the text it is making.
    const MinifyOptions minify = Minify;
    for (const auto& info : report->ReportInfos()) co_await info->Create();
    // This form has no "ReportInfos" wrapper: two infos give {"A":1} and {"B":2}, each ended by a
    // newline, and an empty report gives an empty text.
    if (minify == MinifyOptions::Normal) {
        std::string text;
        for (const auto& info : report->ReportInfos()) text += info->ToJson().dump() + "\n";
        co_return text;
    }
    nlohmann::ordered_json whole = nlohmann::ordered_json::object();
    whole["ReportInfos"] = nlohmann::ordered_json::array();
    for (const auto& info : report->ReportInfos()) whole["ReportInfos"].push_back(info->ToJson());
    if (minify == MinifyOptions::Beautified) co_return whole.dump(2);
    std::string text = whole.dump();
    if (minify == MinifyOptions::Extreme) text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    co_return text;
}

}  // namespace ZizivodiVuruv::BugReports
