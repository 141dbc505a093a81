// Bug reports: infos made by name, the four text forms, the mail link and the senders.
#include <gtest/gtest.h>

#include "core/ILogger.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "qatools/bugreports/BugReportConfig.h"
#include "qatools/bugreports/ReportInfoFactory.h"
#include "qatools/bugreports/ReportSender.h"
#include "qatools/bugreports/game/PetShopEmailReportSender.h"

namespace {

using namespace ZizivodiVuruv::BugReports;

// An info with fixed values whose name holds double quotes, so every form of the report has to
// show what it does with a quote inside a value.
class NameInfo final : public ReportInfo {
public:
    std::string Name = "Rex \"the dog\"";
    int Legs = 4;
    // ordered_json keeps the keys in the order written, so Name stays ahead of Legs. A plain
    // nlohmann::json sorts its keys and would put Legs first, and the tests compare exact text.
    nlohmann::ordered_json ToJson() const override { return {{"Name", Name}, {"Legs", Legs}}; }
};
class ListInfo final : public ReportInfo {
public:
    std::map<std::string, int> Counts{{"a", 1}, {"b", 2}};
    nlohmann::ordered_json ToJson() const override {
        // Made as an object from the start: a default-constructed json is null, so without this an
        // empty map would be written as null instead of {}.
        nlohmann::ordered_json o = nlohmann::ordered_json::object();
        for (auto& [k, v] : Counts) o[k] = v;
        return {{"Counts", o}};
    }
};
// Fetches its data when the report is formatted.
class LateInfo final : public AsyncReportInfo {
public:
    std::string Value;
    // The value is set only after a frame has passed. A formatter that called ToJson without
    // waiting for Create would write an empty Value.
    engine::Task<void> Create() override {
        co_await engine::NextFrame();
        Value = "fetched";
    }
    nlohmann::ordered_json ToJson() const override { return {{"Value", Value}}; }
};
// The string is the name by which ReportBuilder finds the type, so it must match the names passed
// in the tests below letter for letter.
ENGINE_REGISTER_TYPE(NameInfo, Interfaces::IReportInfo, "Tests.NameInfo");
ENGINE_REGISTER_TYPE(ListInfo, Interfaces::IReportInfo, "Tests.ListInfo");
ENGINE_REGISTER_TYPE(LateInfo, Interfaces::IReportInfo, "Tests.LateInfo");

// Formatting is a task because an info may need frames to fetch its data, as LateInfo does. This
// runs the engine until the text is ready, for at most 10 frames, so a task that never ends cannot
// hang the test.
std::string FormatNow(engine::Engine& engine, std::shared_ptr<Interfaces::IReport> report,
                      MinifyOptions minify) {
    auto task = JsonReportFormatter(minify).Format(std::move(report));
    engine.RunUntil([&] { return task.IsCompleted(); }, 10);
    return task.Result();
}

TEST(BugReportFormatter, EveryFormOfTheReport) {
    engine::Engine engine;
    struct Case {
        const char* name;
        std::vector<std::string> infos;
        MinifyOptions minify;
        std::string expected;
    };
    // The normal form has no object around the infos, so an empty report gives empty text, while
    // the condensed form still writes its empty list. The extreme form drops the quote characters
    // after escaping: \"the dog\" becomes \the dog\, with the backslashes left behind, so its text
    // cannot be parsed as JSON again.
    const Case cases[] = {
        {"condensed",
         {"Tests.NameInfo", "Tests.ListInfo"},
         MinifyOptions::Condensed,
         R"({"ReportInfos":[{"Name":"Rex \"the dog\"","Legs":4},{"Counts":{"a":1,"b":2}}]})"},
        {"normal: a line per info",
         {"Tests.NameInfo", "Tests.ListInfo"},
         MinifyOptions::Normal,
         "{\"Name\":\"Rex \\\"the dog\\\"\",\"Legs\":4}\n{\"Counts\":{\"a\":1,\"b\":2}}\n"},
        {"extreme: no quotes at all, the value's own neither",
         {"Tests.NameInfo"},
         MinifyOptions::Extreme,
         R"({ReportInfos:[{Name:Rex \the dog\,Legs:4}]})"},
        {"beautified",
         {"Tests.ListInfo"},
         MinifyOptions::Beautified,
         "{\n  \"ReportInfos\": [\n    {\n      \"Counts\": {\n        \"a\": 1,\n        \"b\": 2\n      "
         "}\n    }\n  ]\n}"},
        {"an empty report, condensed", {}, MinifyOptions::Condensed, R"({"ReportInfos":[]})"},
        {"an empty report, normal", {}, MinifyOptions::Normal, ""},
        {"an info that fetches its data",
         {"Tests.LateInfo"},
         MinifyOptions::Condensed,
         R"({"ReportInfos":[{"Value":"fetched"}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatNow(engine, ReportBuilder(c.infos).Build(), c.minify), c.expected);
    }
}

// Keeps the messages in the order they were logged. A text tag is put in front as "tag: message"
// for plain and warning lines; a PackageLogTags tag is dropped, and so is the tag of an error.
struct RecordingLogger final : ZizivodiVuruv::Logging::ILogger {
    std::vector<std::string> lines;
    void Log(ZizivodiVuruv::Logging::PackageLogTags, std::string_view m) override { lines.emplace_back(m); }
    void Log(std::string_view t, std::string_view m) override {
        lines.push_back(std::string(t) + ": " + std::string(m));
    }
    void LogWarning(ZizivodiVuruv::Logging::PackageLogTags, std::string_view m) override {
        lines.emplace_back(m);
    }
    void LogWarning(std::string_view t, std::string_view m) override {
        lines.push_back(std::string(t) + ": " + std::string(m));
    }
    void LogError(ZizivodiVuruv::Logging::PackageLogTags, std::string_view m) override {
        lines.emplace_back(m);
    }
    void LogError(std::string_view, std::string_view m) override { lines.emplace_back(m); }
    void LogException(ZizivodiVuruv::Logging::PackageLogTags, const std::exception& e) override {
        lines.emplace_back(e.what());
    }
};

TEST(BugReportBuilder, AnUnknownInfoNameIsLeftOutWithAWarningAndTheOthersKeepTheirOrder) {
    engine::Engine engine;
    RecordingLogger logger;
    // The setting takes a pointer to a local object, so it is cleared again as soon as the report
    // is built.
    BugReportConfig::SetLogger(&logger);
    auto report = ReportBuilder({"Tests.ListInfo", "Tests.NoSuchInfo", "Tests.NameInfo"}).Build();
    BugReportConfig::SetLogger(nullptr);
    // An ASSERT, because the next lines index the list. Two entries also show that the unknown
    // name leaves no empty slot between its neighbours.
    ASSERT_EQ(report->ReportInfos().size(), 2u);
    EXPECT_NE(dynamic_cast<ListInfo*>(report->ReportInfos()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<NameInfo*>(report->ReportInfos()[1].get()), nullptr);
    // The whole list is compared, which also proves that the two known names logged nothing.
    EXPECT_EQ(logger.lines,
              std::vector<std::string>{"Bug Reports: ReportInfo of typeTests.NoSuchInfo not found."});

    // With no logger set the line is lost and each read of the logger says so.
    engine::LogCapture log;
    ReportBuilder({"Tests.NoSuchInfo"}).Build();
    EXPECT_EQ(log.Count("[Bug Reports] Logger not set in BugReportConfig!"), 1u);
}

TEST(BugReportSenders, TheMailLinkEscapesSubjectAndBodyAndTheOtherChannelsGetTheText) {
    engine::Engine engine;
    std::vector<std::string> opened, clipboard;
    // The opener and the clipboard are static hooks, and these lambdas refer to local vectors.
    // They must be taken out again before the test returns.
    EmailHelper::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ClipboardReportSender::SetClipboard([&](const std::string& text) {
        clipboard.push_back(text);
        return true;
    });
    struct Case {
        const char* name;
        std::string subject, body, link;
    };
    // A space has to become %20, as a mail link does not read a plus as a space. Escaping goes
    // byte by byte: the two UTF-8 bytes of the accented letter give %C3%A9, and the line break
    // gives %0A.
    const Case cases[] = {
        {"spaces", "Bug in shop", "a b", "mailto:qa@example.org?subject=Bug%20in%20shop&body=a%20b"},
        {"a plus is no space", "1+1", "x", "mailto:qa@example.org?subject=1%2B1&body=x"},
        {"reserved and non-ASCII", "a&b=c?", "\xc3\xa9\n#",
         "mailto:qa@example.org?subject=a%26b%3Dc%3F&body=%C3%A9%0A%23"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Link only builds the address. The count of opened links below would be more than one if
        // it also opened it.
        EXPECT_EQ(EmailHelper("qa@example.org", c.subject, c.body).Link(), c.link);
    }

    auto formatter = std::make_shared<JsonReportFormatter>(MinifyOptions::Condensed);
    const std::string text = R"({"ReportInfos":[{"Counts":{"a":1,"b":2}}]})";
    engine::LogCapture log;
    EmailReportSender(formatter, "qa@example.org", "Report").Send(ReportBuilder({"Tests.ListInfo"}).Build());
    ClipboardReportSender(formatter).Send(ReportBuilder({"Tests.ListInfo"}).Build());
    LogReportSender(formatter).Send(ReportBuilder({"Tests.ListInfo"}).Build());
    // Formatting takes a task, so the senders get a few frames to finish before their results are
    // looked at.
    engine.RunFrames(3);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "mailto:qa@example.org?subject=Report&body=" + EmailHelper::EscapeURL(text));
    EXPECT_EQ(clipboard, std::vector<std::string>{text});
    // The report text is in the engine's log at Info level even though BugReportConfig has no
    // logger here.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, text));
    EXPECT_TRUE(log.Contains("[Bug Reports] Logger not set in BugReportConfig!"))
        << "the mail sender's line had no logger to go to";
    EmailHelper::SetUrlOpener(nullptr);
    ClipboardReportSender::SetClipboard(nullptr);
}

TEST(BugReportSenders, TheGamesMailPutsTheDisclaimerWithRealLineBreaksAboveTheReport) {
    using Voredude::BugReports::PetShopEmailReportSender;
    // The disclaimer holds a backslash and an n as two characters, which become one real line
    // break. The separator is a line break, a space and a line break, and it is there even when
    // the disclaimer is empty.
    EXPECT_EQ(PetShopEmailReportSender::Body("Tell us.\\nThanks", "{}"), "Tell us.\nThanks\n \n{}");
    EXPECT_EQ(PetShopEmailReportSender::Body("", "r"), "\n \nr");
}

}  // namespace
