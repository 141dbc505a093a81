#pragma once
// Where a report goes: the mail client (a mail link), the clipboard, or the log. Each sender
// formats with its formatter and finishes on the frame loop; Send returns at once.
#include <functional>
#include <memory>
#include <string>

#include "qatools/bugreports/JsonReportFormatter.h"

namespace ZizivodiVuruv::BugReports {

class ReportSender : public Interfaces::IReportSender {
public:
    explicit ReportSender(std::shared_ptr<ReportFormatter> formatter) : formatter(std::move(formatter)) {}
    const std::shared_ptr<ReportFormatter>& Formatter() const { return formatter; }

protected:
    std::shared_ptr<ReportFormatter> formatter;
};

// The mail link: "mailto:" + address + "?subject=" + escaped subject + "&body=" + escaped body.
class EmailHelper {
public:
    EmailHelper(std::string email, std::string subject, std::string body)
        : email(std::move(email)), subject(std::move(subject)), body(std::move(body)) {}
    // Hands the link to the platform (false when it could not be opened).
    bool Send() const;
    std::string Link() const;
    // Percent-escapes of the UTF-8 bytes of everything but letters, digits and "-_.~"; a
    // space too becomes "%20".
    static std::string EscapeURL(const std::string& text);

    // Who opens links: the platform's opener unless a test puts another in.
    using UrlOpener = std::function<bool(const std::string&)>;
    static void SetUrlOpener(UrlOpener opener);

private:
    std::string email, subject, body;
};

class EmailReportSender : public ReportSender {
public:
    EmailReportSender(std::shared_ptr<ReportFormatter> formatter, std::string email, std::string subject)
        : ReportSender(std::move(formatter)), email(std::move(email)), subject(std::move(subject)) {}
    void Send(std::shared_ptr<Interfaces::IReport> report) override;

protected:
    std::string email, subject;
};

class ClipboardReportSender final : public ReportSender {
public:
    using ReportSender::ReportSender;
    void Send(std::shared_ptr<Interfaces::IReport> report) override;
    // Who keeps the text: the system clipboard unless a test puts another in.
    using Clipboard = std::function<bool(const std::string&)>;
    static void SetClipboard(Clipboard clipboard);
};

class LogReportSender final : public ReportSender {
public:
    using ReportSender::ReportSender;
    void Send(std::shared_ptr<Interfaces::IReport> report) override;
};

}  // namespace ZizivodiVuruv::BugReports
