// The tester panel's declarations and binders: calls with checked argument kinds, texts read
// as numbers the same on every machine, labels polled only while shown, counters.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "qatools/panel/QAToolsAttributes.h"
#include "qatools/panel/QAToolsBinders.h"
#include "qatools/panel/QAToolsPanelWindow.h"

namespace {

using namespace QAToolsPanel;

// The functions below write here because they are bound as plain function pointers and have no
// object to record into. The list lives as long as the process, so the fixture and each table loop
// empty it before they count calls.
std::vector<std::string> g_calls;

void TwoInts(int a, int b) {
    g_calls.push_back(std::to_string(a) + "," + std::to_string(b));
}
void Mixed(float f, double d, bool b, const std::string& s) {
    g_calls.push_back(engine::Format("{0}|{1}|{2}|", f, d, b ? "true" : "false") + s);
}
void Scale(float s) {
    g_calls.push_back(engine::Format("scale {0}", s));
}
void NoArgs() {
    g_calls.push_back("none");
}
// It leaves a record although no call is expected: a "list" entry would show that the binder
// called it in spite of the parameter it cannot fill.
void TakesAList(std::vector<int>, int) {
    g_calls.push_back("list");
}

// Both suite names below are aliases of this type, so their tests share one setup. The log capture
// is a member, which gives every test a new one.
struct Fixture : ::testing::Test {
    void SetUp() override { g_calls.clear(); }
    engine::LogCapture log;
};

using QAToolsInputs = Fixture;

// Each row builds an input over a shared operation and passes it raw texts. Conversion is all or
// nothing: for "3" and "x" the first text is a good int, yet TwoInts is not called.
TEST_F(QAToolsInputs, TextsAreConvertedToTheParameterKindsOrNothingIsCalled) {
    struct Case {
        const char* name;
        std::shared_ptr<QAOperation> op;
        std::vector<std::string> texts;
        std::string called;  // empty: nothing called
        // Compared only in rows where nothing is called; the rows that succeed leave it empty.
        std::string logged;
    };
    auto ints = MakeOperation("Tools.TwoInts", &TwoInts);
    auto mixed = MakeOperation("Tools.Mixed", &Mixed);
    const Case cases[] = {
        {"two ints", ints, {"3", "4"}, "3,4", ""},
        {"a negative and a plus sign", ints, {"-3", "+4"}, "-3,4", ""},
        {"not a number", ints, {"3", "x"}, "", "Could not convert x to int"},
        {"a fraction for an int", ints, {"3", "4.5"}, "", "Could not convert 4.5 to int"},
        {"out of range", ints, {"3", "99999999999"}, "", "Could not convert 99999999999 to int"},
        {"too few texts", ints, {"3"}, "", "Invalid amount of args to execute the funcion Tools.TwoInts"},
        {"every kind", mixed, {"1.5", "2.25", "True", "hi there"}, "1.5|2.25|true|hi there", ""},
        {"a comma is no decimal point",
         mixed,
         {"1,5", "2", "true", ""},
         "",
         "Could not convert 1,5 to float"},
        {"not a double", mixed, {"1", "two", "true", ""}, "", "Could not convert two to double"},
        {"not a truth value", mixed, {"1", "2", "yes", ""}, "", "Could not convert yes to bool"},
        {"not finite", mixed, {"inf", "2", "true", ""}, "", "Could not convert inf to float"},
    };
    // Whatever the process's number format says, the texts read the same.
    const char* locale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // The rows run under a number format that writes the decimal point as a comma. A reader that
    // followed the locale would stop "1.5" at the dot and take "1,5" as one and a half, the
    // reverse of what the table expects. setlocale returns null where that locale is not
    // installed, and then the rows run under the current one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_calls.clear();
        log.Clear();
        QAToolsInputTextInfo input(c.op, "input", {1, 1, 1, 1});
        // The return value has to agree with what happened: true exactly when the function was
        // called.
        EXPECT_EQ(input.Invoke(c.texts), !c.called.empty());
        if (c.called.empty()) {
            EXPECT_TRUE(g_calls.empty());
            EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
        } else {
            // This has to be an ASSERT, since the next line indexes the list and would read past
            // the end of an empty one.
            ASSERT_EQ(g_calls.size(), 1u);
            EXPECT_EQ(g_calls[0], c.called);
        }
    }
    // The locale belongs to the whole process, so it is put back for later tests. After a null
    // result nothing was changed and nothing needs restoring.
    if (locale) std::setlocale(LC_NUMERIC, "C");
}

TEST_F(QAToolsInputs, AParameterNoInputCanGiveMakesTheInputRefuseEveryCall) {
    // The explicit type name stands for the first parameter, which has no matching input kind.
    auto op = MakeOperation("Tools.TakesAList", &TakesAList, {"List`1"});
    QAToolsInputTextInfo input(op, "list", {1, 1, 1, 1});
    // The error is already there once the input is built, before any call is tried.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Type List`1 not implemented"));
    EXPECT_FALSE(input.Usable());
    // The remaining kinds stay Int, but the binder never calls with them.
    EXPECT_EQ(input.ArgTypesList(), (std::vector<ArgTypes>{ArgTypes::Int, ArgTypes::Int}));
    // Both texts would convert to the Int kinds listed above, so the refusal comes from the input
    // being unusable and not from a failed conversion.
    EXPECT_FALSE(input.Invoke({"1", "2"}));
    EXPECT_TRUE(g_calls.empty());
}

using QAToolsCalls = Fixture;

// A button carries typed values instead of texts, so nothing is converted: the int 20 is refused
// for a float parameter even though C++ itself would widen it. Argument numbers in the messages
// count from 1.
TEST_F(QAToolsCalls, StoredArgumentsAreCheckedAgainstTheOperationBeforeTheCall) {
    struct Case {
        const char* name;
        std::shared_ptr<QAOperation> op;
        std::vector<QAValue> args;
        std::string called;
        std::string logged;
    };
    auto scale = MakeOperation("Tools.Scale", &Scale);
    auto none = MakeOperation("Tools.NoArgs", &NoArgs);
    // In the "one too many" row both values are floats, so only their number can be the reason for
    // the refusal.
    const Case cases[] = {
        {"the declared kind", scale, {20.0f}, "scale 20", ""},
        {"an int for a float", scale, {20}, "", "Tools.Scale argument 1 is Int32, not Single"},
        {"a text for a float", scale, {std::string("20")}, "", "argument 1 is String, not Single"},
        {"one too many", scale, {1.0f, 2.0f}, "", "Tools.Scale takes 1 arguments, not 2"},
        {"none declared, none given", none, {}, "none", ""},
        {"none declared, one given", none, {1}, "", "Tools.NoArgs takes 0 arguments, not 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_calls.clear();
        log.Clear();
        // The arguments are fixed when the button is made; Invoke takes none and checks the stored
        // ones.
        QAToolsButtonInfo button(c.op, c.args, {1, 1, 1, 1}, "b");
        EXPECT_EQ(button.Invoke(), !c.called.empty());
        if (c.called.empty()) {
            EXPECT_TRUE(g_calls.empty());
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << c.logged;
        } else {
            ASSERT_EQ(g_calls.size(), 1u);
            EXPECT_EQ(g_calls[0], c.called);
        }
    }
}

// Presses the panel's real declarations, not ones made for the test, and reads the effect back
// from the engine.
TEST_F(QAToolsCalls, TheTimeScaleButtonsSetTheGamesSpeed) {
    engine::Engine engine;
    const auto& registry = QAToolsPanelWindow::Declarations();
    struct Case {
        const char* caption;
        float scale;
    };
    const Case cases[] = {{"time 20x", 20},   {"time 100x", 100}, {"Normal Time", 1},   {"Stop time!", 0},
                          {"time 1/5", 0.2f}, {"time 5x", 5},     {"time 1/20", 0.05f}, {"Over 1/100", 0.01f},
                          {"time 1/2", 0.5f}, {"time 2x", 2}};
    std::vector<std::string> inOrder;
    // Keeps the registry's order, so moving a button within its category fails the test just as
    // renaming one does.
    for (const auto& b : registry.buttons)
        if (b.declaration.category == "Time Scale") inOrder.push_back(b.declaration.ButtonName);
    // The loop indexes inOrder by the table's length, so unequal sizes must stop the test here.
    ASSERT_EQ(inOrder.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].caption);
        EXPECT_EQ(inOrder[i], cases[i].caption);
        EXPECT_TRUE(registry.PressButton("Time Scale", cases[i].caption));
        EXPECT_FLOAT_EQ(engine.TimeScale(), cases[i].scale);
    }
    // A caption that no button has is reported by the return value, not by an exception.
    EXPECT_FALSE(registry.PressButton("Time Scale", "time 3x"));
}

TEST(QAToolsLabels, ALabelIsAskedOnlyWhileShownAndStopsWhenItsOperationFails) {
    engine::Engine engine;
    // Static variables can be used in the operation's lambda without being captured. They keep
    // their values when the test is repeated in one process, hence the two assignments that
    // follow.
    static int asked = 0;
    static bool fail = false;
    asked = 0;
    fail = false;
    auto op = std::make_shared<QAOperation>(
        "Tools.Label", std::vector<std::string>{}, [](std::span<const QAValue>) {
            // Counted before the possible throw, so a failing ask is included in the number.
            ++asked;
            if (fail) throw std::runtime_error("label broke");
            QAResult r;
            // The text is handed over as a task that has already finished, so the label has
            // nothing to wait for.
            r.text.emplace(engine::FromResult(std::string("text ") + std::to_string(asked)));
            return r;
        });
    auto info =
        std::make_shared<QAToolsLabelInfo>(op, std::vector<QAValue>{}, engine::Color(1, 1, 1, 0.9f), 0.1f);
    // The routine's callbacks hold references to these, so they are declared before it and, as
    // locals are destroyed in reverse order, outlive it.
    bool shown = false, alive = true;
    std::string text;
    auto routine = QAToolsLabelInfo::PropertyDrawUpdate(
        info, {[&] { return shown; }, [&](const std::string& t) { text = t; }}, [&] { return alive; });
    engine.RunFrames(30);  // half a second hidden
    EXPECT_EQ(asked, 0);
    shown = true;
    // At 60 frames a second the 0.1 s delay is 6 frames. Seven frames are enough for the first ask
    // but too few for a second.
    engine.RunFrames(7);  // within the delay of being shown
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(text, "text 1");
    engine.RunFrames(60);
    // One more second has room for about ten asks. The lower bound of 8 in total leaves slack for
    // delays that are rounded up to whole frames.
    EXPECT_GE(asked, 8);
    fail = true;
    // Ten frames are longer than the delay, so at least one ask runs into the failure before the
    // count is saved.
    engine.RunFrames(10);
    const int afterFailure = asked;
    engine.RunFrames(60);
    EXPECT_EQ(asked, afterFailure);
    // rfind with position 0 tests for a prefix. The operation throws before it makes a new text,
    // so the one shown earlier stays.
    EXPECT_EQ(text.rfind("text ", 0), 0u) << "the label keeps its last text";
    // The exception ends up in the routine's task and does not escape from RunFrames.
    EXPECT_TRUE(routine.IsFaulted());
    alive = false;
}

TEST(QAToolsCounters, ACounterTakesAnotherCountersValueOnlyWhenTheirIdsMatch) {
    QAToolsCounterData counter("gems", "Gems", 3);
    int raised = 0;
    auto c = counter.OnUpdate.Connect([&](QAToolsCounterData&) { ++raised; });
    // A different id changes nothing and raises no update.
    counter.UpdateValue(QAToolsCounterData("coins", "Coins", 9));
    EXPECT_EQ(counter.Value, 3);
    EXPECT_EQ(raised, 0);
    // Only the value is taken over: the display name "Other" is ignored, and the text below still
    // begins with "Gems".
    counter.UpdateValue(QAToolsCounterData("gems", "Other", 7));
    EXPECT_EQ(counter.Value, 7);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(counter.ToString(), "Gems: 7");
}

}  // namespace
