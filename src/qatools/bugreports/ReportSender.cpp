/*
 * Formats a report in a coroutine and hands the text to the mail client, the clipboard or the log.
 * The three Send methods start their coroutine and forget it, so the caller gets no result. The
 * link opener and the clipboard are process-wide functions held in local statics, which the
 * setters replace for all senders at once.
 */
#include "qatools/bugreports/ReportSender.h"

#include <SDL.h>

#include "core/ILogger.h"
#include "engine/core/Log.h"
#include "qatools/bugreports/BugReportConfig.h"

namespace ZizivodiVuruv::BugReports {

namespace {

// Returns a reference, so SetUrlOpener can replace the function in place. SDL reports success as
// 0, which becomes true here.
EmailHelper::UrlOpener& Opener() {
    static EmailHelper::UrlOpener opener = [](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        engine::Log::Error(std::string("[Bug Reports] The mail link could not be opened: ") + SDL_GetError());
        return false;
    };
    return opener;
}

ClipboardReportSender::Clipboard& TheClipboard() {
    static ClipboardReportSender::Clipboard clipboard = [](const std::string& text) {
        if (SDL_SetClipboardText(text.c_str()) == 0) return true;
        engine::Log::Error(std::string("[Bug Reports] The report could not be put on the clipboard: ") +
                           SDL_GetError());
        return false;
    };
    return clipboard;
}

}  // namespace

// The static copy is taken on the first call, before the assignment below, and so keeps the SDL
// opener. Passing an empty function puts it back.
void EmailHelper::SetUrlOpener(UrlOpener opener) {
    static const UrlOpener platform = Opener();
    Opener() = opener ? std::move(opener) : platform;
}

std::string EmailHelper::EscapeURL(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes above 127 from turning negative, which would break both
    // isalnum and the table index. The UTF-8 bytes of "é", C3 and A9, become "%C3%A9".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string EmailHelper::Link() const {
    return "mailto:" + email + "?subject=" + EscapeURL(subject) + "&body=" + EscapeURL(body);
}

bool EmailHelper::Send() const {
    return Opener()(Link());
}

void EmailReportSender::Send(std::shared_ptr<Interfaces::IReport> report) {
    // The lambda captures nothing: its parameters are copied into the coroutine frame, while
    // captures would be gone with the temporary lambda after the first wait. The sender itself may
    // also be destroyed before the text is ready.
    [](std::shared_ptr<ReportFormatter> f, std::shared_ptr<Interfaces::IReport> r, std::string email,
       std::string subject) -> engine::Task<void> {
        std::string text = co_await f->Format(r);
        if (auto* logger = BugReportConfig::Logger())
            logger->Log(BugReportConfig::Tag, "Trying to open email client.");
        EmailHelper(email, subject, text).Send();
    }(formatter, std::move(report), email, subject)
                                   .Forget();
}

// Works as SetUrlOpener does: the system clipboard is remembered before the first replacement, and
// an empty function restores it.
void ClipboardReportSender::SetClipboard(Clipboard clipboard) {
    static const Clipboard system = TheClipboard();
    TheClipboard() = clipboard ? std::move(clipboard) : system;
}

void ClipboardReportSender::Send(std::shared_ptr<Interfaces::IReport> report) {
    [](std::shared_ptr<ReportFormatter> f, std::shared_ptr<Interfaces::IReport> r) -> engine::Task<void> {
        std::string text = co_await f->Format(r);
        // The result is not needed, as the default clipboard function logs its own failure.
        TheClipboard()(text);
    }(formatter, std::move(report))
                                                                                          .Forget();
}

void LogReportSender::Send(std::shared_ptr<Interfaces::IReport> report) {
    [](std::shared_ptr<ReportFormatter> f, std::shared_ptr<Interfaces::IReport> r) -> engine::Task<void> {
        std::string text = co_await f->Format(r);
        engine::Log::Info(text);
    }(formatter, std::move(report))
                                                                                          .Forget();
}

}  // namespace ZizivodiVuruv::BugReports
