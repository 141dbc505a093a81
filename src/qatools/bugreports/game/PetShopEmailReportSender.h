#pragma once
// The game's mail sender: a localized disclaimer above the report, then the report.
#include <memory>
#include <string>

#include "qatools/bugreports/ReportSender.h"

namespace QAToolsPanel {
class QAToolsRegistry;
}

namespace Voredude::BugReports {

class PetShopEmailReportSender final : public ZizivodiVuruv::BugReports::EmailReportSender {
public:
    PetShopEmailReportSender(std::shared_ptr<ZizivodiVuruv::BugReports::ReportFormatter> formatter,
                             std::string email, std::string subject, std::string disclaimerKey,
                             std::string localizationTable)
        : EmailReportSender(std::move(formatter), std::move(email), std::move(subject)),
          _emailDisclaimerLocalizationKey(std::move(disclaimerKey)),
          _localizationTable(std::move(localizationTable)) {}
    void Send(std::shared_ptr<ZizivodiVuruv::BugReports::Interfaces::IReport> report) override;
    // The mail body for a disclaimer text and a report text.
    static std::string Body(const std::string& disclaimer, const std::string& report);

private:
    std::string _emailDisclaimerLocalizationKey;
    std::string _localizationTable;
};

// The report the testers send from the panel: the device and the save's figures.
class BugReportButton {
public:
    static constexpr const char* Category = "Bug Report";
    // The report builder's list of infos, in report order.
    static std::vector<std::string> ReportInfoNames();
    enum class Channel { Email, Clipboard, Log };
    // Builds a report and hands it to the channel's sender; false (and an error line) when the
    // report could not be built.
    static bool HandleSendButton(Channel channel);
    // The panel's "Bug Report" buttons.
    static void Declare(QAToolsPanel::QAToolsRegistry& registry);
};

}  // namespace Voredude::BugReports
