/*
 * Turns a tester's button press into a bug report and sends it by e-mail, clipboard or log.
 * Declare registers one panel button per channel, each bound to a small function that calls
 * HandleSendButton. That builds the report from the listed infos first, then gives it, with a JSON
 * formatter, to the channel's sender. The e-mail sender works as a coroutine: it waits for the
 * localized disclaimer, then for the formatted report, and joins the two with Body.
 */
#include "qatools/bugreports/game/PetShopEmailReportSender.h"

#include "core/GameServices.h"
#include "core/ILogger.h"
#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"
#include "qatools/bugreports/BugReportConfig.h"
#include "qatools/bugreports/DeviceReportInfos.h"
#include "qatools/bugreports/ReportInfoFactory.h"
#include "qatools/bugreports/game/GameReportInfos.h"
#include "qatools/panel/QAToolsAttributes.h"
#include "ui/framework/localization/ILocalizationService.h"

namespace Voredude::BugReports {

using namespace ZizivodiVuruv::BugReports;

// Localized texts can carry a line break as the two characters backslash and n; each pair becomes
// one real break. With "a\nb" written that way (4 characters), the pair at 1 is replaced, leaving
// 3 characters, and the search goes on at 2, just past the new break.
std::string PetShopEmailReportSender::Body(const std::string& disclaimer, const std::string& report) {
    std::string text = disclaimer;
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text + "\n \n" + report;
}

// The lambda captures nothing and takes all it needs as parameters, which are kept in the
// coroutine's frame. HandleSendButton calls this on a temporary sender, so a captured this or a
// reference to a member could dangle once the coroutine is suspended.
void PetShopEmailReportSender::Send(std::shared_ptr<Interfaces::IReport> report) {
    [](std::shared_ptr<ReportFormatter> f, std::shared_ptr<Interfaces::IReport> r, std::string email,
       std::string subject, std::string key, std::string table) -> engine::Task<void> {
        auto* localization = ServiceLocator::GameServices::GetService<Localization::ILocalizationService>();
        if (!localization)
            throw std::runtime_error("[Bug Reports] There is no localization service for the disclaimer");
        std::string disclaimer = co_await localization->GetLocalizedStringAsync(table, key);
        std::string text = co_await f->Format(r);
        EmailHelper(email, subject, Body(disclaimer, text)).Send();
    }(formatter, std::move(report), email, subject, _emailDisclaimerLocalizationKey, _localizationTable)
                                                                       .Forget();
}

// The last six entries name the classes of GameReportInfos.h, with dots in place of "::".
std::vector<std::string> BugReportButton::ReportInfoNames() {
    return {"ZizivodiVuruv.BugReports.GameVersionReportInfo",
            "ZizivodiVuruv.BugReports.DeviceModelReportInfo",
            "ZizivodiVuruv.BugReports.OperatingSystemReportInfo",
            "ZizivodiVuruv.BugReports.SystemLanguageReportInfo",
            "Voredude.BugReports.PlayerIdReportInfo",
            "Voredude.BugReports.BoostersReportInfo",
            "Voredude.BugReports.CurrencyReportInfo",
            "Voredude.BugReports.PetShopProgressReportInfo",
            "Voredude.BugReports.PlayerDataReportInfo",
            "Voredude.BugReports.WorkstationsReportInfo"};
}

// True means that the report was built and a sender was called, not that a mail has gone out: the
// e-mail channel may still be waiting for its texts.
bool BugReportButton::HandleSendButton(Channel channel) {
    // The library's own lines (an info name that matches nothing, the mail client) go to the
    // game's logger rather than all reading "Logger not set".
    if (auto* logger = ServiceLocator::GameServices::GetService<ZizivodiVuruv::Logging::ILogger>())
        BugReportConfig::SetLogger(logger);
    std::shared_ptr<Interfaces::IReport> report;
    // The game's infos read the save while they are made, so a missing save ends up here, before
    // any sender has been created.
    try {
        report = ReportBuilder(ReportInfoNames()).Build();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[Bug Reports] The report could not be built: ") + e.what());
        return false;
    }
    // One formatter serves whichever channel is chosen, so the report text has the same layout in
    // all three.
    auto formatter = std::make_shared<JsonReportFormatter>(MinifyOptions::Beautified);
    switch (channel) {
        case Channel::Email:
            // Address and subject are settings of the testers' machine.
            PetShopEmailReportSender(formatter, engine::AppSetting("BUG_REPORT_EMAIL").value_or(""),
                                     engine::AppSetting("BUG_REPORT_SUBJECT").value_or("Pet shop bug report"),
                                     "bug_report_disclaimer", "Common")
                .Send(report);
            break;
        case Channel::Clipboard:
            ClipboardReportSender(formatter).Send(report);
            break;
        case Channel::Log:
            LogReportSender(formatter).Send(report);
            break;
    }
    return true;
}

namespace {
using namespace QAToolsPanel;
// Entry holds a plain function pointer without arguments, so each channel needs its own function;
// the result of HandleSendButton is dropped.
void SendByEmail() {
    BugReportButton::HandleSendButton(BugReportButton::Channel::Email);
}
void CopyToClipboard() {
    BugReportButton::HandleSendButton(BugReportButton::Channel::Clipboard);
}
void WriteToLog() {
    BugReportButton::HandleSendButton(BugReportButton::Channel::Log);
}

}  // namespace

void BugReportButton::Declare(QAToolsPanel::QAToolsRegistry& r) {
    using namespace QAToolsPanel;
    struct Entry {
        const char* caption;
        void (*fn)();
    };
    for (const Entry& e :
         {Entry{"Send by e-mail", &SendByEmail}, Entry{"Copy to clipboard", &CopyToClipboard},
          Entry{"Write to log", &WriteToLog}}) {
        QAToolsButtonAttribute d;
        d.category = BugReportButton::Category;
        d.ButtonName = e.caption;
        d.ColorR = 0.6f;
        d.ColorG = 0.8f;
        d.ColorB = 1;
        // The caption is also part of the operation's name, as in "BugReportButton.Copy to
        // clipboard", so captions must differ from each other.
        r.Declare(MakeOperation(std::string("BugReportButton.") + e.caption, e.fn), d);
    }
}

}  // namespace Voredude::BugReports
