#pragma once
// The logger the bug-report library writes to. The game sets it when it starts, so the
// library's warnings come out as themselves.
namespace ZizivodiVuruv::Logging {
class ILogger;
}

namespace ZizivodiVuruv::BugReports {

class BugReportConfig {
public:
    static constexpr const char* Tag = "Bug Reports";
    // The logger; unset, each read warns "[Bug Reports] Logger not set in BugReportConfig!"
    // and gives none.
    static Logging::ILogger* Logger();
    static void SetLogger(Logging::ILogger* logger);
};

}  // namespace ZizivodiVuruv::BugReports
