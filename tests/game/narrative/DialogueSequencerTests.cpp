// The dialogue service and its sequencer through the real scene "Dialogue": a table of
// scenarios with a recording step kind, then the service's own edges.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "DialogueTestKit.h"
#include "engine/scene/Scene.h"
#include "engine/ui/PointerInjector.h"
#include "narrative/dialogue/DialogueAnalytics.h"
#include "services/analytics/hub/AnalyticsEvents.h"

using namespace dialoguetest;

namespace {

// The step analytics an analytics object announced.
struct StepRecorder {
    Strings steps;
    std::vector<std::vector<ZizivodiVuruv::AnalyticsParameter>> sent;
    void Handle(const std::string& name, const std::vector<ZizivodiVuruv::AnalyticsParameter>& parameters) {
        EXPECT_EQ(name, "tutorial_step_completed");
        sent.push_back(parameters);
        for (const auto& p : parameters)
            if (p.parameterKey == "step_name") steps.push_back(p.TextValue());
    }
    void Listen(Voredude::Analytics::AnalyticsEvents& events) {
        events.OnEventInvoked +=
            Voredude::Analytics::AnalyticsEvents::EventHandler::Of<&StepRecorder::Handle>(this);
    }
};

struct Scenario {
    const char* name;
    std::vector<StepSpec> steps;
    // What happens once the dialogue has started.
    std::function<void(class DialogueScenarioTest&, RecordingDialogue&)> act;
    Strings journal;
    bool reachedEnd;
    // Step analytics sent, by step name.
    Strings analytics;
};

std::ostream& operator<<(std::ostream& out, const Scenario& s) {
    return out << s.name;
}

class DialogueScenarioTest : public DialogueTest, public ::testing::WithParamInterface<Scenario> {
public:
    RecordingDialogue* second = Make("d2", {{"B"}});
    int mostScenes = 0;

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.RunFrame();
            mostScenes = std::max(mostScenes, DialogueScenes());
        }
    }
    void PressBack() {
        inject.KeyDown(engine::input::Key::Back);
        engine.RunFrame();
        inject.KeyUp(engine::input::Key::Back);
        engine.RunFrame();
    }
};

const Scenario kScenarios[] = {
    {"Instant",
     {{"A", Readiness::Now, Completion::Instant}, {"B", Readiness::Now, Completion::Instant}},
     [](DialogueScenarioTest& t, RecordingDialogue&) { t.RunFrames(10); },
     {"started", "setup d", "enter A", "exit A", "enter B", "exit B", "dispose d", "finished", "finished"},
     true,
     {"A", "B"}},
    {"Normal",
     {{"A"}},
     [](DialogueScenarioTest& t, RecordingDialogue&) {
         t.RunFrames(5);
         EXPECT_EQ((Strings{"started", "setup d", "enter A"}), Journal()) << "the step waits for its view";
         t.Current()->Complete();
         t.RunFrames(10);
     },
     {"started", "setup d", "enter A", "exit A", "dispose d", "finished", "finished"},
     true,
     {"A"}},
    {"ReadyLater",
     {{"A", Readiness::AfterFrames, Completion::Instant, 5}},
     [](DialogueScenarioTest& t, RecordingDialogue&) { t.RunFrames(20); },
     {"started", "setup d", "enter A", "exit A", "dispose d", "finished", "finished"},
     true,
     {"A"}},
    // A step that never becomes ready is skipped after its time-out instead of holding the
    // dialogue for ever; its view is left without ever having been set up.
    {"NotReady",
     {{"A", Readiness::Never}, {"B", Readiness::Now, Completion::Instant}},
     [](DialogueScenarioTest& t, RecordingDialogue&) {
         t.RunFrames(60 * 9);
         EXPECT_EQ((Strings{"started", "setup d"}), Journal()) << "nine seconds in, it still waits";
         t.RunFrames(60 * 2 + 10);
         EXPECT_TRUE(t.log.Contains(engine::LogLevel::Error, "ViewData initialization Timeout! viewData: A"));
     },
     {"started", "setup d", "exit (not set up)", "enter B", "exit B", "dispose d", "finished", "finished"},
     true,
     {"B"}},
    {"Empty",
     {},
     [](DialogueScenarioTest& t, RecordingDialogue&) { t.RunFrames(10); },
     {"started", "setup d", "dispose d", "finished", "finished"},
     true,
     {}},
    // The dialogue's skip button, by a click: no event for the step on screen.
    {"SkippedByItsButton",
     {{"A"}, {"B"}},
     [](DialogueScenarioTest& t, RecordingDialogue&) {
         t.RunFrames(2);
         auto* scene = t.engine.Scenes().GetSceneByName(DialogueSystem::DialogueSceneName);
         ASSERT_NE(scene, nullptr);
         EXPECT_TRUE(engine::ui::ClickNode(*scene, "Dialogue/SkipButton"));
         t.RunFrames(10);
     },
     {"started", "setup d", "enter A", "exit A", "dispose d", "finished", "finished"},
     true,
     {}},
    {"SkippedByTheBackKey",
     {{"A", Readiness::Now, Completion::OnCommand, 0, true}, {"B"}},
     [](DialogueScenarioTest& t, RecordingDialogue&) {
         t.RunFrames(2);
         t.PressBack();
         EXPECT_TRUE(t.log.Contains("Dialogue skipped!"));
         // B is not skippable: the back key leaves it.
         t.PressBack();
         t.RunFrames(2);
     },
     {"started", "setup d", "enter A", "exit A", "enter B"},
     false,
     {"A"}},
    {"ClosedFromOutside",
     {{"A"}},
     [](DialogueScenarioTest& t, RecordingDialogue&) {
         t.RunFrames(2);
         t.Close();
         t.RunFrames(5);
     },
     {"started", "setup d", "enter A", "exit A", "dispose d", "finished"},
     false,
     {}},
    {"StartedWhileRunning",
     {{"A"}},
     [](DialogueScenarioTest& t, RecordingDialogue&) {
         t.RunFrames(2);
         t.Start(*t.second);
         t.RunFrames(5);
     },
     {"started", "setup d", "enter A", "exit A", "dispose d", "finished", "started", "setup d2", "enter B"},
     false,
     {}},
    // Two starts asked for in the same frame are served one after the other: the first plays,
    // the second closes it and plays; never two scenes "Dialogue".
    {"TwoStartsAtOnce",
     {{"A"}},
     [](DialogueScenarioTest& t, RecordingDialogue&) {
         auto other = t.system->StartDialogueAsync(t.second);
         t.RunFrames(30);
         EXPECT_TRUE(other.IsCompleted());
     },
     {"started", "setup d", "enter A", "exit A", "dispose d", "finished", "started", "setup d2", "enter B"},
     false,
     {}},
};

TEST_P(DialogueScenarioTest, PlaysAsTheTableSays) {
    const auto& scenario = GetParam();
    auto* dialogue = Make("d", scenario.steps);
    StepRecorder analytics;
    analytics.Listen(system->Analytics());
    auto start = system->StartDialogueAsync(dialogue);
    RunFrames(1);
    scenario.act(*this, *dialogue);
    EXPECT_EQ(scenario.journal, Journal());
    EXPECT_EQ(scenario.reachedEnd, dialogue->ReachedEnd());
    EXPECT_EQ(scenario.analytics, analytics.steps);
    EXPECT_LE(mostScenes, 1) << "never two scenes \"Dialogue\"";
    EXPECT_TRUE(start.IsCompleted());
    // Whatever still runs closes, and the scene goes.
    Close();
    EXPECT_EQ(DialogueScenes(), 0);
    EXPECT_EQ(system->RunningDialogue(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sequencer, DialogueScenarioTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

class DialogueServiceTest : public DialogueTest {};

TEST_F(DialogueServiceTest, RegistersItselfAndClosingWithNothingRunningRaisesNothing) {
    EXPECT_EQ(ServiceLocator::GameServices::GetService<Voredude::Dialogues::IDialogueService>(), system);
    Close();
    EXPECT_TRUE(Journal().empty());
    engine::GameObject::Destroy(&system->GetGameObject());
    engine.RunFrame();
    EXPECT_EQ(ServiceLocator::GameServices::GetService<Voredude::Dialogues::IDialogueService>(), nullptr);
    system = nullptr;
}

// A scene "Dialogue" without its sequencer: the start ends (no error to its caller), the error
// is logged, the scene is unloaded again and the end is announced once.
TEST_F(DialogueServiceTest, ASceneWithoutItsSequencerIsAFailedStartThatUnloadsIt) {
    engine::SceneRegistry::Register(DialogueSystem::DialogueSceneName, [](engine::Scene& scene) {
        engine::GameObject::Create("Nothing", scene);
    });
    auto* dialogue = Make("d", {{"A"}});
    Start(*dialogue);
    engine.RunFrames(5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Couldn't find DialogueManager object."));
    EXPECT_EQ((Strings{"finished"}), Journal());
    EXPECT_EQ(DialogueScenes(), 0);
    // The next start with a sound scene plays.
    Voredude::Dialogues::DialogueViewTemplates::RegisterScene();
    Journal().clear();
    Start(*dialogue);
    EXPECT_EQ((Strings{"started", "setup d", "enter A"}), Journal());
}

TEST_F(DialogueServiceTest, DestroyingTheServiceClosesTheDialogueWithoutAnnouncingItsEnd) {
    auto* dialogue = Make("d", {{"A"}});
    Start(*dialogue);
    Journal().clear();
    engine::GameObject::Destroy(&system->GetGameObject());
    engine.RunFrame();
    system = nullptr;
    EXPECT_EQ((Strings{"exit A", "dispose d"}), Journal());
}

TEST_F(DialogueServiceTest, AListenerThatLeavesOnTheFirstEndHearsItOnceAndOneThatStaysHearsTwice) {
    auto* dialogue = Make("d", {{"A", Readiness::Now, Completion::Instant}});
    int once = 0, both = 0;
    engine::ScopedConnection first;
    first = system->OnDialogueFinished().Connect([&] {
        ++once;
        first.Disconnect();
    });
    auto staying = system->OnDialogueFinished().Connect([&] { ++both; });
    Start(*dialogue);
    engine.RunFrames(10);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(both, 2);
    staying.Disconnect();
}

// The step's place counts from 1; a step listed twice reports its first place; a current step
// not in the list gives 0; without analytics names nothing is sent.
TEST_F(DialogueServiceTest, StepAnalyticsCountFromOneAndNeedBothNames) {
    auto* dialogue = Make("d", {{"A"}, {"B"}});
    dialogue->_viewDatas.push_back(dialogue->_viewDatas[0]);
    using Voredude::Dialogues::DialogueAnalytics;
    dialogue->SetCurrentView(dialogue->_viewDatas[1]);
    EXPECT_EQ(DialogueAnalytics::StepIndex(*dialogue), 2);
    dialogue->SetCurrentView(dialogue->_viewDatas[2]);
    EXPECT_EQ(DialogueAnalytics::StepIndex(*dialogue), 1);
    auto* outsider = Make("o", {{"X"}});
    dialogue->SetCurrentView(outsider->_viewDatas[0]);
    EXPECT_EQ(DialogueAnalytics::StepIndex(*dialogue), 0);

    DialogueAnalytics analytics;
    StepRecorder recorder;
    recorder.Listen(analytics);
    auto& sent = recorder.sent;
    dialogue->SetCurrentView(dialogue->_viewDatas[1]);
    analytics.InvokeStepCompletedEvent(*dialogue, *dialogue->_viewDatas[1]);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at(0).ToString(), "tutorial_name=d");
    EXPECT_EQ(sent[0].at(1).ToString(), "step_name=B");
    EXPECT_EQ(sent[0].at(2).ToString(), "step_index=2");
    dialogue->_viewDatas[1]->_analyticsName.clear();
    analytics.InvokeStepCompletedEvent(*dialogue, *dialogue->_viewDatas[1]);
    EXPECT_EQ(sent.size(), 1u);
}
