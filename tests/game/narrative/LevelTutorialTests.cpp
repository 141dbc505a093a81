// Level tutorials in the first shop's real level scene, played through the real dialogue
// service and scene "Dialogue": what their control and interaction steps change in the level
// is undone however the tutorial ends, and nothing of a tutorial outlives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <typeindex>

#include "core/CoreEvents.h"
#include "engine/core/Task.h"
#include "engine/scene/Scene.h"
#include "engine/ui/PointerInjector.h"
#include "game/level/scene/LevelSceneWorld.h"
#include "level/controller/GameplaySystem.h"
#include "level/pets/Pet.h"
#include "level/rules/clients/Client.h"
#include "level/rules/clients/ClientManager.h"
#include "level/rules/events/InteractionEvents.h"
#include "level/rules/player/PlayerController.h"
#include "level/scene/LevelSceneBuilder.h"
#include "level/stations/resting/RestingStations.h"
#include "level/workstations/IWorkstationService.h"
#include "level/workstations/WorkstationData.h"
#include "level/workstations/WorkstationDataSet.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/DialogueManager.h"
#include "narrative/dialogue/DialogueSystem.h"
#include "narrative/dialogue/DialogueViewTemplates.h"
#include "narrative/dialogue/HighlightView.h"
#include "narrative/dialogue/TextView.h"
#include "narrative/tutorials/EntityInteractionView.h"
#include "narrative/tutorials/GameplayTutorialData.h"
#include "narrative/tutorials/TutorialRegistration.h"

namespace {

using namespace level_scene_test;
using nlohmann::json;
using Voredude::Dialogues::DialogueLibrary;
using Voredude::Dialogues::DialogueSystem;
using Voredude::Tutorials::GameplayTutorialData;

// Plays tutorials inside a built "pet_shop_001" level. Tests describe a tutorial in JSON, start it
// with Begin(), follow it by the name of the current step, end it in some way and then look at the
// level. The level and the dialogue service last for the whole test, so a test can play several
// levels one after another.
class LevelTutorialTest : public LevelSceneWorld {
public:
    // The tutorial kinds have to be registered before Tutorial() reads any JSON that names them.
    // The dialogue service exists before the level is built, and two frames give the new objects
    // time to start.
    void SetUp() override {
        LevelSceneWorld::SetUp();
        Voredude::Tutorials::RegisterTutorialKinds();
        Voredude::Dialogues::DialogueViewTemplates::RegisterScene();
        dialogues_ = engine::GameObject::Create("DialogueSystem")->AddComponent<DialogueSystem>();
        level_ = Scene::LevelSceneBuilder::Build("pet_shop_001", engine_.Scenes().ActiveScene());
        engine_.RunFrames(2);
    }
    // Undoes SetUp() in reverse. The dialogue is closed first, while the level it may have changed
    // still exists; the service goes after the level, and the base world last.
    void TearDown() override {
        Close();
        level_->TearDown();
        engine::GameObject::Destroy(&dialogues_->GetGameObject());
        engine_.RunFrames(2);
        LevelSceneWorld::TearDown();
    }

    // Builds the same JSON a tutorial file holds and reads it with the shipped library, so steps
    // go through the real parsing. `steps` defines them, `order` lists the names to play, and
    // `dependencies` ties steps to clients that spawn later. Returns null if the result is not a
    // GameplayTutorialData; the fixture keeps ownership.
    GameplayTutorialData* Tutorial(json steps, json order, json dependencies = json::array()) {
        json file = {{"type", "GameplayTutorialData"},
                     {"_id", "test_tutorial"},
                     {"_tableReference", "LevelTutorials"},
                     {"_skippable", true},
                     {"steps", std::move(steps)},
                     {"_viewDatas", std::move(order)},
                     {"_clientDependencies", std::move(dependencies)}};
        auto dialogue = DialogueLibrary::Shipped().Read(file, "test.json");
        tutorials_.push_back(std::move(dialogue));
        return dynamic_cast<GameplayTutorialData*>(tutorials_.back().get());
    }
    // A null tutorial begins the level without one. Beginning is asynchronous, so the outcome is
    // first awaited and only then checked, with its reason printed if the level did not begin.
    void Begin(GameplayTutorialData* tutorial) {
        auto outcome = level_->BeginLevel(0, tutorial);
        ASSERT_TRUE(engine_.RunUntil([&] { return outcome->IsSettled(); }, 300));
        ASSERT_TRUE(outcome->IsBegun()) << outcome->Reason();
    }
    // Also called by TearDown() after tests that have already ended their tutorial, so it makes no
    // assertion about the wait.
    void Close() {
        auto task = dialogues_->CloseDialogueAsync();
        engine_.RunUntil([&] { return task.IsCompleted(); }, 60);
    }
    // Empty when there is no sequencer, no view or no data on the view, so RunUntilStep() can poll
    // it before the first step, between steps and after the end.
    std::string Step() const {
        auto* sequencer = dialogues_->Sequencer();
        auto* view = sequencer ? sequencer->CurrentView() : nullptr;
        return view && view->Data() ? view->Data()->Name() : std::string();
    }
    bool RunUntilStep(const std::string& name, int frames = 600) {
        return engine_.RunUntil([&] { return Step() == name; }, frames);
    }
    // Returns the first match in the order of scenes and their root objects, so it suits
    // components the level has one of.
    template <typename T>
    T* Find() {
        for (auto* scene : engine_.Scenes().AllScenes())
            for (auto* root : scene->GetRootGameObjects())
                if (auto* found = root->GetComponentInChildren<T>(true)) return found;
        return nullptr;
    }
    Clients::ClientManager* ClientsOfTheLevel() { return Find<Clients::ClientManager>(); }
    Playing::PlayerController* Player() { return Find<Playing::PlayerController>(); }
    // Follows the cushion station to the data entry for its current level; a gap on the way gives
    // null. The entry belongs to the data set and not to the station, so a change to it is seen by
    // whoever else reads that set.
    Workstations::CushionData* CushionData() {
        auto* stations = ServiceLocator::GameServices::GetService<Workstations::IWorkstationService>();
        auto* cushion = stations ? stations->GetWorkstation<Stations::GenericPetCushion>() : nullptr;
        return cushion ? dynamic_cast<Workstations::CushionData*>(
                             cushion->DataSet()->GetWorkstationData(cushion->Level()))
                       : nullptr;
    }
    // The path starts at a root of the "Dialogue" scene and contains the step's name where it
    // leads to a step's own view, as in "Dialogue/Content/Talk/SkipButton".
    void ClickInDialogue(const std::string& path) {
        auto* scene = engine_.Scenes().GetSceneByName(DialogueSystem::DialogueSceneName);
        ASSERT_NE(scene, nullptr);
        EXPECT_TRUE(engine::ui::ClickNode(*scene, path)) << path;
    }

    DialogueSystem* dialogues_ = nullptr;
    std::unique_ptr<Scene::LevelScene> level_;
    // The level and the dialogue service are handed plain pointers, so each tutorial read is kept
    // here until the fixture goes, after TearDown() has destroyed the service.
    std::vector<std::unique_ptr<Voredude::Dialogues::DialogueData>> tutorials_;
};

// A text step the tests use to hold a tutorial still: it is left by a tap or from outside, which
// gives time to inspect what the steps before it changed.
const json kTalk = {{"name", "Talk"},
                    {"type", "TextViewData"},
                    {"_characterData", "Manager"},
                    {"_tableEntryKey", "first_client_welcome"},
                    {"_config", "Top"}};

// Spawning the tutorial held back comes back however the tutorial ends: its last step, its skip
// button, or closed from outside while the level runs.
TEST_F(LevelTutorialTest, SpawningPausedByTheTutorialResumesHoweverTheTutorialEnds) {
    struct Case {
        const char* name;
        std::function<void(LevelTutorialTest&)> end;
    };
    // The first two differ in which button is tapped: the one inside Talk's own view finishes that
    // step, and since Talk is last the tutorial with it, while the one directly under "Dialogue"
    // skips the whole dialogue.
    const Case cases[] = {
        {"its last step",
         [](LevelTutorialTest& t) { t.ClickInDialogue("Dialogue/Content/Talk/SkipButton"); }},
        {"its skip button", [](LevelTutorialTest& t) { t.ClickInDialogue("Dialogue/SkipButton"); }},
        {"closed from outside", [](LevelTutorialTest& t) { t.Close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The dependency binds WaitFirst to a client, and the step waits for that client to spawn.
        // It has to stand before Hold, because once spawning is paused no client would come to
        // release it.
        auto* tutorial =
            Tutorial(json::array({{{"name", "WaitFirst"}, {"type", "WaitClientSpawnedViewData"}},
                                  {{"name", "Hold"}, {"type", "PauseClientSpawningViewData"}},
                                  kTalk}),
                     {"WaitFirst", "Hold", "Talk"}, json::array({{{"_viewDatas", {"WaitFirst"}}}}));
        Begin(tutorial);
        ASSERT_TRUE(RunUntilStep("Talk"));
        // Being the current step does not yet mean its content is up, so the tap waits until the
        // text view says so. The cast relies on Talk being a TextViewData step.
        ASSERT_TRUE(engine_.RunUntil(
            [&] {
                return static_cast<Voredude::Dialogues::TextView*>(dialogues_->Sequencer()->CurrentView())
                    ->IsContentShown();
            },
            30));
        // Without this check the later one would also pass for a tutorial that never paused
        // anything.
        EXPECT_TRUE(ClientsOfTheLevel()->IsSpawningPaused());
        c.end(*this);
        engine_.RunFrames(5);
        EXPECT_FALSE(ClientsOfTheLevel()->IsSpawningPaused());
        // The tutorial must have been disposed as well, not merely have left the screen.
        EXPECT_FALSE(tutorial->IsSetUp());
        // The tutorial's end leaves the level running. Giving it up and waiting for Idle lets the
        // next case begin level 0 again in the same scene.
        level_->System()->HandleLevelGiveUp(nullptr);
        ASSERT_TRUE(engine_.RunUntil(
            [&] { return level_->System()->Phase() == GameplaySystem::LevelPhase::Idle; }, 600));
    }
}

// The cushion's patience multiplier a tutorial sets is the level's only while the tutorial
// runs: its end puts the shared data back, so no later level inherits it.
TEST_F(LevelTutorialTest, ACushionsPatienceMultiplierGoesBackWhenTheTutorialEnds) {
    auto* data = CushionData();
    ASSERT_NE(data, nullptr);
    // Taken from the live data rather than written as a number, so the test holds whatever value
    // the shop's data ships with.
    const float before = data->PatienceDecayMultiplier();
    // No client dependencies are needed: the step names its station by type, so it can run before
    // any client arrives.
    auto* tutorial = Tutorial(json::array({{{"name", "Slow"},
                                            {"type", "ChangeWorkstationPatienceMultiplierViewData"},
                                            {"_type", "GenericPetCushion"},
                                            {"_newPatienceMultiplier", 0.25}},
                                           kTalk}),
                              {"Slow", "Talk"});
    Begin(tutorial);
    ASSERT_TRUE(RunUntilStep("Talk"));
    // Talk is current, so Slow has been left already and its change still stands: the value goes
    // back at the end of the tutorial, not at the end of the step.
    EXPECT_FLOAT_EQ(data->PatienceDecayMultiplier(), 0.25f);
    Close();
    EXPECT_FLOAT_EQ(data->PatienceDecayMultiplier(), before);
}

// An interaction step restricts the level's taps to its entity's classes and its exit lifts
// exactly those, also when the entity has gone meanwhile.
TEST_F(LevelTutorialTest, AnInteractionStepLiftsExactlyTheRestrictionItMade) {
    // Each event replaces the stored list, so the comparisons below are with the latest
    // restriction and the latest lifting.
    struct Recorder {
        std::vector<std::type_index> restricted, lifted;
        void Restrict(Gameplay::Events::RestrictInteractionEvent* e) { restricted = e->Types(); }
        void Unrestrict(Gameplay::Events::UnrestrictInteractionEvent* e) { lifted = e->Types(); }
    } recorder;
    // Listening starts before the level does, so the restriction made on entering TapDog cannot be
    // missed. The recorder is a local, which is why both listeners are removed at the end.
    bus_.AddEventListener<Gameplay::Events::RestrictInteractionEvent>(&recorder, &Recorder::Restrict);
    bus_.AddEventListener<Gameplay::Events::UnrestrictInteractionEvent>(&recorder, &Recorder::Unrestrict);
    // One dependency binds two steps to the same client: WaitFirst to the client itself through
    // "_viewDatas", TapDog to its pet through "_petViews". TapDog comes second, so there is a pet
    // to tap by the time it is entered.
    auto* tutorial = Tutorial(json::array({{{"name", "WaitFirst"}, {"type", "WaitClientSpawnedViewData"}},
                                           {{"name", "TapDog"},
                                            {"type", "EntityInteractionViewData"},
                                            {"_characterData", "Manager"},
                                            {"_tableEntryKey", "first_client_tap_dog"},
                                            {"_config", "Top"}}}),
                              {"WaitFirst", "TapDog"},
                              json::array({{{"_viewDatas", {"WaitFirst"}}, {"_petViews", {"TapDog"}}}}));
    Begin(tutorial);
    ASSERT_TRUE(RunUntilStep("TapDog"));
    ASSERT_FALSE(recorder.restricted.empty());
    EXPECT_EQ(recorder.restricted.front(), std::type_index(typeid(Pets::Pet)));
    // The event alone would show only that a restriction was asked for; this shows that the player
    // controller applied the same list.
    EXPECT_EQ(Player()->RestrictedTypes(), recorder.restricted);
    // The step is bound anew before it is left (a step asset may serve several dependencies,
    // each binding overwriting the last): its exit still lifts what its entry restricted.
    auto* step = dynamic_cast<Voredude::Tutorials::EntityInteractionViewData*>(tutorial->FindStep("TapDog"));
    ASSERT_NE(step, nullptr);
    // The cast picks the Setup() overload for an interactable; null stands for an entity that has
    // gone. An exit that worked out the classes from the entity at that moment would find none to
    // lift.
    step->Setup(static_cast<Gameplay::IInteractable*>(nullptr));
    Close();
    EXPECT_EQ(recorder.lifted, recorder.restricted);
    // Equal lists are not enough on their own: the controller must also accept selections of any
    // class again.
    EXPECT_FALSE(Player()->IsSelectionRestricted());
    bus_.RemoveEventListener<Gameplay::Events::RestrictInteractionEvent>(&recorder, &Recorder::Restrict);
    bus_.RemoveEventListener<Gameplay::Events::UnrestrictInteractionEvent>(&recorder, &Recorder::Unrestrict);
}

// A highlight step left during its show delay never paused the level, so it sends no unpause
// either (which would resume a game another pause holds); one that showed sends both.
TEST_F(LevelTutorialTest, AHighlightStepUnpausesOnlyWhatItPaused) {
    // Counts the events sent on the bus, since the claim is about what is sent and not only about
    // the resulting pause state.
    struct Counter {
        int pauses = 0, unpauses = 0;
        void Pause(Voredude::Events::TutorialPauseEvent*) { ++pauses; }
        void UnPause(Voredude::Events::TutorialUnPauseEvent*) { ++unpauses; }
    };
    // The first round is left while still in its delay, the second after it has shown. With 30 the
    // expected counts are 0 pauses and 0 unpauses, with 0 they are 1 and 1.
    for (float delay : {30.0f, 0.0f}) {
        SCOPED_TRACE(delay);
        // A fresh counter in each round keeps the first round's events out of the second's totals.
        Counter counter;
        bus_.AddEventListener<Voredude::Events::TutorialPauseEvent>(&counter, &Counter::Pause);
        bus_.AddEventListener<Voredude::Events::TutorialUnPauseEvent>(&counter, &Counter::UnPause);
        auto* tutorial = Tutorial(json::array({{{"name", "Desk"},
                                                {"type", "WorkstationInteractionViewData"},
                                                {"_type", "NewClientReception"},
                                                {"_showViewDelay", delay}}}),
                                  {"Desk"});
        Begin(tutorial);
        ASSERT_TRUE(RunUntilStep("Desk"));
        // Gives the undelayed step time to show and pause, while the step with the 30 second delay
        // is still waiting.
        engine_.RunFrames(10);
        auto* view = static_cast<Voredude::Dialogues::HighlightView*>(dialogues_->Sequencer()->CurrentView());
        EXPECT_EQ(view->HasPaused(), delay == 0);
        Close();
        EXPECT_EQ(counter.pauses, delay == 0 ? 1 : 0);
        // Compared with the pauses counted rather than with a fixed number, which states the rule
        // directly: as many unpauses as pauses.
        EXPECT_EQ(counter.unpauses, counter.pauses);
        bus_.RemoveEventListener<Voredude::Events::TutorialPauseEvent>(&counter, &Counter::Pause);
        bus_.RemoveEventListener<Voredude::Events::TutorialUnPauseEvent>(&counter, &Counter::UnPause);
        // Back to Idle, so that the next delay can begin the level anew.
        level_->System()->HandleLevelGiveUp(nullptr);
        ASSERT_TRUE(engine_.RunUntil(
            [&] { return level_->System()->Phase() == GameplaySystem::LevelPhase::Idle; }, 600));
    }
}

// A step naming something the level does not have, and a step never ready, are left with a
// log line: the tutorial goes on to its end.
TEST_F(LevelTutorialTest, StepsThatCannotShowAreLeftAndTheTutorialEnds) {
    // Starts before the level begins so that lines logged during the tutorial's set-up are caught
    // too.
    engine::LogCapture log;
    // Both steps name a station this level lacks, but fail in different ways: the first is entered
    // and finds nothing to point at, the second never reports itself ready and is given up by the
    // initialization timeout.
    auto* tutorial = Tutorial(json::array({{{"name", "NoSuchStation"},
                                            {"type", "WorkstationInteractionViewData"},
                                            {"_type", "SurgeryStation"}},
                                           {{"name", "NeverClean"},
                                            {"type", "WaitCleaningFinishedViewData"},
                                            {"_type", "SurgeryStation"}}}),
                              {"NoSuchStation", "NeverClean"});
    Begin(tutorial);
    // The 200 frames have to cover that timeout. If the end is not reached, the message prints the
    // step the tutorial is stuck on.
    ASSERT_TRUE(engine_.RunUntil([&] { return tutorial->ReachedEnd(); }, 200)) << Step();
    EXPECT_TRUE(log.Contains("[EntityInteractionView] The step 'NoSuchStation' has nothing in the level"));
    EXPECT_TRUE(log.Contains("ViewData initialization Timeout! viewData: NeverClean"));
}

}  // namespace

// The binding pass of a tutorial that ends before its clients came ends with it: a client
// recorded afterwards binds nothing.
TEST(GameplayTutorialData, TheBindingPassEndsWithTheTutorial) {
    // Needs no level: a bare engine and an event bus are enough, because the binding pass can be
    // watched through the number of listeners on the bus. The bus is registered first so that the
    // set-up can find it.
    engine::Engine engine;
    Voredude::KVEventManager bus;
    ServiceLocator::GameServices::RegisterService<Voredude::IEventManager>(&bus);
    Voredude::Tutorials::RegisterTutorialKinds();
    json file = {{"type", "GameplayTutorialData"},
                 {"_id", "t"},
                 {"steps", json::array({{{"name", "Wait"}, {"type", "WaitClientSpawnedViewData"}}})},
                 {"_viewDatas", {"Wait"}},
                 {"_clientDependencies", json::array({{{"_viewDatas", {"Wait"}}}})}};
    auto dialogue = DialogueLibrary::Shipped().Read(file, "t.json");
    auto* tutorial = dynamic_cast<GameplayTutorialData*>(dialogue.get());
    ASSERT_NE(tutorial, nullptr);
    const size_t listeners = bus.ListenerCount();
    // Started without being awaited, since no client ever spawns here to finish the binding.
    tutorial->SetupAsync().Forget();
    // Shows that the pass really is listening; otherwise the equal count after Dispose() would
    // prove nothing.
    EXPECT_GT(bus.ListenerCount(), listeners);
    engine.RunFrames(3);
    tutorial->Dispose();
    // Back to the count taken before the set-up, so the listeners the pass added are gone.
    EXPECT_EQ(bus.ListenerCount(), listeners);
    auto* client = engine::GameObject::Create("Client")->AddComponent<Voredude::Gameplay::Clients::Client>();
    // Records a client by hand, as if one had arrived late. A pass still waiting would wake in the
    // next frames and hand this client to the Wait step.
    tutorial->ClientDependencies()[0].SetClient(client);
    engine.RunFrames(3);
    auto* wait = dynamic_cast<Voredude::Tutorials::IClientDependency*>(tutorial->FindStep("Wait"));
    EXPECT_EQ(wait->Client(), nullptr) << "an ended pass bound the step";
    ServiceLocator::GameServices::DeregisterService<Voredude::IEventManager>();
}

namespace {

// A level played with the shipped first tutorial, given up half-way, leaves the level scene as
// a level without one does: no object, task, tween or listener of the tutorial stays.
TEST_F(LevelTutorialTest, ATutorialEndedHalfWayLeavesNothingBehind) {
    // Idle alone is not enough, because clients may still be in the scene at that point. After the
    // last one has gone, 30 more frames let remaining tweens and tasks run out before the counts
    // are taken.
    auto giveUpAndSettle = [&] {
        level_->System()->HandleLevelGiveUp(nullptr);
        EXPECT_TRUE(engine_.RunUntil(
            [&] {
                return level_->System()->Phase() == GameplaySystem::LevelPhase::Idle &&
                       !ClientsOfTheLevel()->HasClients();
            },
            1200));
        engine_.RunFrames(30);
        return Now();
    };
    // The baseline is a level played without a tutorial in the same scene, not the untouched
    // scene, so whatever any played level leaves behind appears on both sides of the comparison.
    Begin(nullptr);
    engine_.RunFrames(50);
    const auto without = giveUpAndSettle();
    // This one belongs to the shipped library, so it is not put into tutorials_.
    auto* tutorial =
        dynamic_cast<GameplayTutorialData*>(DialogueLibrary::Shipped().Dialogue("FirstClientTutorial"));
    ASSERT_NE(tutorial, nullptr);
    // Its first balloon, answered by a tap, then the wait for the client's check-in.
    Begin(tutorial);
    ASSERT_TRUE(RunUntilStep("Welcome"));
    engine_.RunFrames(5);
    // Answers the balloon through its own button, which moves the tutorial on one step instead of
    // skipping it.
    ClickInDialogue("Dialogue/Content/Welcome/SkipButton");
    EXPECT_TRUE(RunUntilStep("WaitCheckIn", 300)) << Step();
    const auto after = giveUpAndSettle();
    // Nothing here calls Close() before this check: giving up the level must have ended the
    // running tutorial by itself.
    EXPECT_EQ(dialogues_->RunningDialogue(), nullptr);
    EXPECT_EQ(after.objects, without.objects);
    EXPECT_EQ(after.tasks, without.tasks);
    EXPECT_EQ(after.listeners, without.listeners);
    EXPECT_EQ(after.tweens, without.tweens);
    EXPECT_FALSE(ClientsOfTheLevel()->IsSpawningPaused());
}

}  // namespace
