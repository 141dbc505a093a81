// The level controller driven headless through the real event bus and frame loop: the begin,
// the per-frame tick, each of the four ends with its sequence and waits, pausing, the forced
// clean-up, and the guards around give-ups, failed begins and replayed levels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/CoreEvents.h"
#include "engine/core/Log.h"
#include "game/level/controller/LevelControllerTestSupport.h"
#include "level/workstations/save/WorkstationSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"

using namespace level_test;
using Voredude::Gameplay::GameplaySystem;
namespace GameplayEvents = Voredude::Gameplay::Events;

namespace {

using Strings = std::vector<std::string>;

const Strings kBeginOrder{"Camera.Begin",     "UI.LoadAndSetupUI", "UI.PlayIntro",
                          "UI.IntroDone",     "Services.Begin",    "Player.Begin",
                          "Tutorial.Begin",   "Pets.Patience=1",   "Clients.Begin patience=1",
                          "Objectives.Begin", "Audio.Begin",       "UI.Begin 4",
                          "Boosters.Begin 0"};

// Takes the list by value, so the caller's copy stays as it was. Every element equal to the
// dropped text goes, not just the first; a text that isn't in the list changes nothing.
Strings Without(Strings list, const std::string& drop) {
    std::erase(list, drop);
    return list;
}

}  // namespace

// Set-up runs inside the LevelHarness constructor, which plays one frame. That is why the log
// capture has to be created before the harness: created after it, the message about the
// workstations would already have passed.
TEST(GameplaySystem, SetsUpItsManagersOnceWhenItStarts) {
    engine::LogCapture log;
    LevelHarness h;
    // Without the workstation save module the stations cannot be set up, and say so.
    EXPECT_EQ(h.journal.From("Pets.Setup"),
              (Strings{"Pets.Setup", "Clients.Setup", "Workers.Setup", "Objectives.Setup", "Boosters.Setup",
                       "Player.SetInput"}));
    EXPECT_TRUE(log.Contains("No workstation save module; the workstations are not set up"));
    // Three more frames show that set-up belongs to the start and isn't repeated by the per-frame
    // work.
    h.engine.RunFrames(3);
    EXPECT_EQ(h.journal.Count("Pets.Setup"), 1);
}

namespace {

// A save holding only the workstation levels.
class WorkstationSave : public Voredude::SaveService::ISaveService {
public:
    // The module list holds move-only pointers, so it is filled with push_back and then moved into
    // SaveData; an initializer list would need copies. The single module is the one whose absence
    // the previous test sees reported in the log.
    WorkstationSave() {
        std::vector<std::unique_ptr<Voredude::SaveService::SaveDataModule>> modules;
        modules.push_back(std::make_unique<Voredude::Gameplay::Save::WorkstationSaveData>());
        data_ = std::make_unique<Voredude::SaveService::SaveData>(std::move(modules));
    }
    // Hands out a plain pointer while data_ keeps ownership, so the result is good for as long as
    // this object lives.
    Voredude::SaveService::SaveData* SaveData() const override { return data_.get(); }
    // The asynchronous calls finish without waiting for a frame and bring back nothing: no remote
    // save, and a default conflict result.
    engine::Task<> SetupAsync() override { co_return; }
    engine::Task<Voredude::SaveService::SaveDataPtr> DownloadRemoteSaveAsync() override { co_return nullptr; }
    engine::Task<Voredude::SaveService::SaveConflictInfo> TryAutoResolveSaveConflict() override {
        co_return Voredude::SaveService::SaveConflictInfo();
    }
    void ApplyConflictResolve(Voredude::SaveService::SaveConflictInfo) override {}
    void Save() override {}
    void Upload() override {}

private:
    std::unique_ptr<Voredude::SaveService::SaveData> data_;
};

}  // namespace

// Order matters on both sides. The save is registered before the harness exists, because set-up
// happens in the harness's constructor, and the inner scope destroys the harness before the
// service is taken away and the save goes out of scope.
TEST(GameplaySystem, TakesTheWorkstationLevelsFromTheSave) {
    WorkstationSave save;
    ServiceLocator::GameServices::RegisterService<Voredude::SaveService::ISaveService>(&save);
    {
        LevelHarness h;
        // From falls back to the start of the journal when the entry is missing, so comparing the
        // front element does fail if the workstations were not set up or got another key.
        EXPECT_EQ(h.journal.From("Workstations.Setup pet_shop_001").front(),
                  "Workstations.Setup pet_shop_001");
    }
    ServiceLocator::GameServices::DeregisterService<Voredude::SaveService::ISaveService>();
}

TEST(GameplaySystem, BeginsInOrderAndTicksTheManagersEveryFrame) {
    LevelHarness h;
    // Drops the set-up entries so that the next frame's ticks sit at positions 0 to 3. No level
    // has begun yet, which shows that the managers are ticked outside a level too.
    h.journal.Clear();
    h.engine.RunFrame();
    EXPECT_EQ(Strings({h.journal.entries[0].what, h.journal.entries[1].what, h.journal.entries[2].what,
                       h.journal.entries[3].what}),
              (Strings{"Tick.Clients", "Tick.Pets", "Tick.Workers", "Tick.UI"}));

    auto level = h.MakeLevel();
    h.Begin(level);
    // The phase changes while the begin event is being dispatched, before another frame runs,
    // whereas IsLevelInProgress stays false until the phase is Running.
    EXPECT_EQ(h.system->Phase(), GameplaySystem::LevelPhase::Beginning);
    EXPECT_FALSE(h.system->IsLevelInProgress()) << "the camera moves first";
    ASSERT_TRUE(h.RunUntilRunning());
    EXPECT_TRUE(h.system->IsLevelInProgress());
    // Compares the whole remaining journal, so an extra or repeated call during the begin fails
    // here as surely as a missing one. The two comparisons below then place Workstations.Begin
    // between the end of the intro and the services.
    EXPECT_EQ(Without(h.journal.From("Camera.Begin"), "Workstations.Begin"), kBeginOrder);
    EXPECT_LT(h.journal.Index("UI.IntroDone"), h.journal.Index("Workstations.Begin"));
    EXPECT_LT(h.journal.Index("Workstations.Begin"), h.journal.Index("Services.Begin"));
    // Compares addresses: on its first run a definition is passed on as it is, not as a copy.
    EXPECT_EQ(h.clients.begunWith, level.get());
    // FakeCamera answers three polls with true after its Begin, so with one poll a frame the UI
    // can load three frames after the camera started at the earliest. The intro's own frames come
    // later and don't count here.
    EXPECT_GE(h.journal.At("UI.LoadAndSetupUI").frame, h.journal.At("Camera.Begin").frame + 3)
        << "the begin waits for the camera's transition";
}

// The cases differ in what triggers the end, in the HandleWin or HandleDefeat branch and in the
// event sent; the order of the steps is the same for the four. Giving up shares
// GoalNotReachedEvent with an ordinary miss, and just the flag tells them apart.
TEST(GameplaySystem, EachOfTheFourEndsRunsItsSequence) {
    struct Case {
        const char* name;
        std::function<void(LevelHarness&)> end;
        std::string event;
        bool won;
        bool giveUp;
    };
    const std::vector<Case> cases{
        {"won", [](LevelHarness& h) { h.objectives.won.Emit(); }, "LevelWonEvent", true, false},
        {"defeat", [](LevelHarness& h) { h.objectives.defeated.Emit(nullptr); }, "LevelDefeatEvent", false,
         false},
        {"goal not reached", [](LevelHarness& h) { h.objectives.goalNotReached.Emit(nullptr); },
         "GoalNotReachedEvent", false, false},
        {"given up", [](LevelHarness& h) { h.bus.DispatchEvent<GameplayEvents::LevelGiveUpEvent>(); },
         "GoalNotReachedEvent", false, true},
    };
    for (const auto& c : cases) {
        // A new harness for each case keeps the recorder's lists down to one end, so they can be
        // compared with one-element vectors.
        LevelHarness h;
        h.Begin(h.MakeLevel());
        ASSERT_TRUE(h.RunUntilRunning()) << c.name;
        // Clears the begin, so that the searches below cannot find an entry from before the end
        // was triggered.
        h.journal.Clear();
        c.end(h);
        ASSERT_TRUE(h.RunUntilFinished()) << c.name;
        const std::string branch = c.won ? "HandleWin" : "HandleDefeat";
        // The expected list runs to the last journal entry. The recorder would add a further line
        // if the closing event came while the overlay was still fading, and this comparison would
        // then fail. Orders are paused before the outcome is handled and released again before the
        // outcome event goes out.
        EXPECT_EQ(h.journal.From("Clients.Stop"), (Strings{"Clients.Stop",
                                                           "Workers.Stop",
                                                           "Player.Stop",
                                                           "Objectives.Stop",
                                                           "UI.Stop",
                                                           "Tutorial.Stop",
                                                           "Services.Stop",
                                                           "Workers.PauseOrders=1",
                                                           "Audio." + branch,
                                                           "Workers." + branch,
                                                           "Tutorial." + branch,
                                                           "Workers.MoveToDefault",
                                                           "UI.ShowOverlay",
                                                           "UI.OverlayShown",
                                                           "Workstations.Stop",
                                                           "Pets.Teleport",
                                                           "Clients.SendAway",
                                                           "Workers.PauseOrders=0",
                                                           c.event,
                                                           "UI.HideOverlay",
                                                           "UI.OverlayHidden",
                                                           "LevelEndTransitionFinishedEvent pet_shop_001"}))
            << c.name;
        EXPECT_TRUE(h.recorder.overlayShownAtEnd) << c.name << ": the end event comes under a full overlay";
        EXPECT_FALSE(h.system->IsLevelInProgress());
        if (c.won) {
            // FakePlayer's last four figures are 100, 20, 10 and 5, which add up to 135. A lost
            // level has no coin entry and is checked by its give-up flag instead.
            EXPECT_EQ(h.recorder.earnedCoins, (std::vector<int>{135}))
                << "base, heart, smile and booster coins";
        } else {
            EXPECT_EQ(h.recorder.giveUpFlags, (std::vector<bool>{c.giveUp})) << c.name;
        }
    }
}

// The wait lies between Tutorial.HandleWin and Workers.MoveToDefault. Fractions are cut off, not
// rounded: 2.9 waits 2 seconds and 0.9 doesn't wait at all. The tolerance of 1.5 / 60 is one and a
// half frames at 60 frames a second.
TEST(GameplaySystem, TheCleanupWaitTakesWholeSecondsAndAPauseStretchesIt) {
    struct Case {
        float setting;
        double seconds;
    };
    for (const auto& c : std::vector<Case>{{2.9f, 2.0}, {0.9f, 0.0}, {2.0f, 2.0}}) {
        LevelHarness::Options options;
        options.timeBeforeCleanup = c.setting;
        LevelHarness h(options);
        h.Begin(h.MakeLevel());
        ASSERT_TRUE(h.RunUntilRunning());
        h.objectives.won.Emit();
        ASSERT_TRUE(h.RunUntilFinished());
        double waited = h.journal.At("Workers.MoveToDefault").time - h.journal.At("Tutorial.HandleWin").time;
        EXPECT_NEAR(waited, c.seconds, 1.5 / 60) << c.setting;
    }

    // Paused for 90 frames inside the wait: the wait ends 90 frames later, the music stops for a
    // pause but not for a tutorial pause.
    LevelHarness h;
    h.Begin(h.MakeLevel());
    ASSERT_TRUE(h.RunUntilRunning());
    h.objectives.won.Emit();
    // The emit runs the stop and win steps before it returns, so this entry is there without
    // another frame; At would throw if it weren't. The wait is counted in frames because the pause
    // sets the time scale to 0.
    const auto start = h.journal.At("Tutorial.HandleWin").frame;
    h.engine.RunFrames(30);
    h.bus.DispatchEvent<Voredude::Events::PauseEvent>();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    h.engine.RunFrames(90);
    h.bus.DispatchEvent<Voredude::Events::UnPauseEvent>();
    // Both tutorial events are sent with no frame between them, so they add nothing to the wait.
    // They are here for the two counts below, which would be 2 if a tutorial pause touched the
    // music.
    h.bus.DispatchEvent<Voredude::Events::TutorialPauseEvent>();
    h.bus.DispatchEvent<Voredude::Events::TutorialUnPauseEvent>();
    ASSERT_TRUE(h.RunUntilFinished());
    const auto waitedFrames = h.journal.At("Workers.MoveToDefault").frame - start;
    // Two seconds are 120 frames. 30 pass before the pause, 90 during it and the other 90 after
    // it, 210 in total, with two frames of leeway for where the pause falls.
    EXPECT_NEAR(static_cast<double>(waitedFrames), 120.0 + 90.0, 2.0);
    EXPECT_EQ(h.journal.Count("Audio.MusicPaused=1"), 1);
    EXPECT_EQ(h.journal.Count("Audio.MusicPaused=0"), 1);
}

TEST(GameplaySystem, ClientsLeftFromAnEarlierLevelAreClearedUnderTheOverlayFirst) {
    LevelHarness h;
    // The controller learns of leftover clients through HasClients, so the flag has to be set
    // before the begin is sent. DestroyAllClients resets it.
    h.clients.hasClients = true;
    h.journal.Clear();
    h.Begin(h.MakeLevel());
    ASSERT_TRUE(h.RunUntilRunning());
    auto sequence = h.journal.From("UI.ShowOverlay");
    // The camera starts as soon as the overlay begins to fade out.
    EXPECT_EQ(Strings(sequence.begin(), sequence.begin() + 5),
              (Strings{"UI.ShowOverlay", "UI.OverlayShown", "Clients.DestroyAll", "UI.HideOverlay",
                       "Camera.Begin"}));
    // The overlay stays up for half a second after the clients are destroyed, again within one and
    // a half frames.
    EXPECT_NEAR(h.journal.At("UI.HideOverlay").time - h.journal.At("Clients.DestroyAll").time, 0.5, 1.5 / 60);
}

TEST(GameplaySystem, AGiveUpOutsideARunningLevelOrDuringItsEndStartsNoSecondEnd) {
    LevelHarness h;
    // Before any level, and during the begin (the intro is playing).
    h.bus.DispatchEvent<GameplayEvents::LevelGiveUpEvent>();
    h.Begin(h.MakeLevel());
    // The camera takes about three frames and the intro five, so five frames in the begin is still
    // on its way; the assertion below guards that assumption should either length change.
    h.engine.RunFrames(5);
    ASSERT_EQ(h.system->Phase(), GameplaySystem::LevelPhase::Beginning);
    h.bus.DispatchEvent<GameplayEvents::LevelGiveUpEvent>();
    ASSERT_TRUE(h.RunUntilRunning());
    EXPECT_EQ(h.journal.Count("Clients.Stop"), 0);

    // Twice, and an outcome on top, during the end: one end.
    h.bus.DispatchEvent<GameplayEvents::LevelGiveUpEvent>();
    // Ten frames are well inside the 120-frame clean-up wait, so the second give-up and the win
    // arrive while the first end is still working.
    h.engine.RunFrames(10);
    h.bus.DispatchEvent<GameplayEvents::LevelGiveUpEvent>();
    h.objectives.won.Emit();
    ASSERT_TRUE(h.RunUntilFinished());
    h.bus.DispatchEvent<GameplayEvents::LevelGiveUpEvent>();
    // 200 frames outlast the clean-up wait and both overlay fades together, so an end wrongly
    // started by the late give-up would have written its entries by now.
    h.engine.RunFrames(200);
    EXPECT_EQ(h.journal.Count("GoalNotReachedEvent"), 1);
    EXPECT_EQ(h.journal.Count("LevelWonEvent"), 0);
    EXPECT_EQ(h.journal.Count("Clients.Stop"), 1);
    EXPECT_EQ(h.recorder.giveUpFlags, (std::vector<bool>{true}));

    // The next level's ordinary miss carries no give-up flag.
    h.Begin(h.MakeLevel());
    ASSERT_TRUE(h.RunUntilRunning());
    h.objectives.goalNotReached.Emit(nullptr);
    ASSERT_TRUE(h.RunUntilFinished());
    // The recorder keeps adding across levels, so the first flag belongs to the give-up and the
    // second to the miss. A flag left set from the first level would show up as a second true.
    EXPECT_EQ(h.recorder.giveUpFlags, (std::vector<bool>{true, false}));
}

// A begin that fails after the music started gives the music and its snapshots back.
TEST(GameplaySystem, AFailedBeginAfterTheMusicStartedStopsTheAudio) {
    LevelHarness h;
    // The UI begins after the audio, so this is a failure with the music already playing. In the
    // next test the services fail before the audio begins, and no Audio.Stop is expected there.
    h.ui.throwOnBegin = true;
    engine::LogCapture log;
    h.Begin(h.MakeLevel());
    // A failed begin brings the phase back to Idle as a finished end does, so the same wait serves
    // both.
    ASSERT_TRUE(h.RunUntilFinished());
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Exception,
        "[GameplaySystem] The level could not begin: std::runtime_error: the HUD could not open"));
    EXPECT_EQ(h.journal.Count("Audio.Begin"), 1);
    EXPECT_EQ(h.journal.Count("Audio.Stop"), 1);
}

TEST(GameplaySystem, AFailedBeginIsLoggedAndLeavesNothingHalfBegun) {
    LevelHarness h;
    // The services come right after the intro and the workstations. Clients, player, objectives
    // and audio haven't begun at this point, so their Stop must not appear in the list below.
    h.services.throwOnBegin = true;
    engine::LogCapture log;
    h.Begin(h.MakeLevel());
    ASSERT_TRUE(h.RunUntilFinished());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Exception,
                     "[GameplaySystem] The level could not begin: std::runtime_error: no station offers"));
    EXPECT_FALSE(h.system->IsLevelInProgress());
    // What began is stopped again; what never began is left alone.
    EXPECT_EQ(h.journal.From("Services.Begin"),
              (Strings{"Services.Begin", "UI.Stop", "Services.Stop", "Workstations.Stop"}));
    // No outcome is attached to a level that never began.
    h.objectives.won.Emit();
    // Long enough for a full end, wait and fades included, to have shown itself.
    h.engine.RunFrames(200);
    EXPECT_EQ(h.journal.Count("LevelWonEvent"), 0);

    // The controller takes the next level as usual.
    h.services.throwOnBegin = false;
    h.Begin(h.MakeLevel());
    ASSERT_TRUE(h.RunUntilRunning());
    h.objectives.won.Emit();
    ASSERT_TRUE(h.RunUntilFinished());
    EXPECT_EQ(h.journal.Count("LevelWonEvent"), 1);
}

// The sender of a begin learns what became of it: begun once the level runs, failed (with the
// reason) when a step threw or the controller refused it, so it never waits on a level that
// will not come.
TEST(GameplaySystem, EveryBeginTellsItsSenderWhatBecameOfIt) {
    struct Case {
        const char* name;
        std::function<void(LevelHarness&)> arrange;
        bool begun;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"begun", [](LevelHarness&) {}, true, ""},
        {"a step throws", [](LevelHarness& h) { h.services.throwOnBegin = true; }, false,
         "std::runtime_error: no station offers the level's services"},
        {"the last step throws", [](LevelHarness& h) { h.ui.throwOnBegin = true; }, false,
         "std::runtime_error: the HUD could not open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelHarness h;
        // The failure switches are read while the begin runs, so they must be set before the event
        // is sent.
        c.arrange(h);
        auto outcome = h.Begin(h.MakeLevel());
        EXPECT_TRUE(outcome->IsTaken());
        EXPECT_FALSE(outcome->IsSettled()) << "the camera moves first";
        ASSERT_TRUE(h.engine.RunUntil([&] { return outcome->IsSettled(); }, 600));
        EXPECT_EQ(outcome->IsBegun(), c.begun);
        EXPECT_EQ(outcome->IsFailed(), !c.begun);
        EXPECT_EQ(outcome->Reason(), c.reason);
        EXPECT_EQ(h.system->Phase() == GameplaySystem::LevelPhase::Running, c.begun);
    }

    // Refusals are told at once.
    LevelHarness h;
    // No frame runs between sending and checking: a refusal is settled by the time the dispatch
    // returns. The second begin below is refused although the first is still at its camera move,
    // so a level counts as in progress from the moment its begin is taken.
    auto noLevel = h.Begin(nullptr);
    EXPECT_TRUE(noLevel->IsFailed());
    EXPECT_EQ(noLevel->Reason(), "it has no level definition");
    h.Begin(h.MakeLevel());
    auto second = h.Begin(h.MakeLevel());
    EXPECT_TRUE(second->IsFailed());
    EXPECT_EQ(second->Reason(), "a level is already in progress");

    // A begin whose scene goes away half way fails too.
    auto halfWay = std::make_unique<LevelHarness>();
    auto gone = halfWay->Begin(halfWay->MakeLevel());
    halfWay->engine.RunFrames(1);
    ASSERT_FALSE(gone->IsSettled());
    halfWay.reset();
    EXPECT_TRUE(gone->IsFailed());
}

// A definition that has been played is not played again: the controller makes another with the
// same index. Clients and end events must then carry the new one, or the results of the two runs
// would be mixed up.
TEST(GameplaySystem, AReplayedLevelGetsADefinitionOfItsOwn) {
    LevelHarness h;
    auto level = h.MakeLevel(2);
    h.Begin(level);
    ASSERT_TRUE(h.RunUntilRunning());
    EXPECT_EQ(h.system->CurrentLevel(), level);
    h.objectives.defeated.Emit(nullptr);
    ASSERT_TRUE(h.RunUntilFinished());

    // The progression hands the same definition again after the loss.
    h.Begin(level);
    ASSERT_TRUE(h.RunUntilRunning());
    ASSERT_NE(h.system->CurrentLevel(), level);
    EXPECT_EQ(h.system->CurrentLevel()->LevelIndex(), 2);
    EXPECT_EQ(h.clients.begunWith, h.system->CurrentLevel().get());
    h.objectives.won.Emit();
    ASSERT_TRUE(h.RunUntilFinished());
    // The defeat and the win each add one entry, in the order they were played.
    ASSERT_EQ(h.recorder.endLevels.size(), 2u);
    EXPECT_EQ(h.recorder.endLevels[0], level);
    EXPECT_EQ(h.recorder.endLevels[1], h.system->CurrentLevel());

    // A begin while a level runs is refused.
    h.Begin(h.MakeLevel());
    ASSERT_TRUE(h.RunUntilRunning());
    engine::LogCapture log;
    auto running = h.system->CurrentLevel();
    h.Begin(h.MakeLevel());
    EXPECT_TRUE(log.Contains("A level begin was refused: a level is already in progress"));
    // The refused begin must not replace the definition that the running level is using.
    EXPECT_EQ(h.system->CurrentLevel(), running);
}

// Nothing is there to report a camera move, an intro or an overlay, so the controller must pass
// those steps without waiting on them. The journal then holds just the recorder's two event
// entries, since the recorder listens on the bus whether or not managers are set.
TEST(GameplaySystem, RunsWithNoManagersAtAll) {
    LevelHarness::Options options;
    options.managers = false;
    options.timeBeforeCleanup = 0;
    LevelHarness h(options);
    h.Begin(h.MakeLevel());
    ASSERT_TRUE(h.RunUntilRunning());
    h.bus.DispatchEvent<GameplayEvents::LevelGiveUpEvent>();
    ASSERT_TRUE(h.RunUntilFinished());
    EXPECT_EQ(h.journal.From("GoalNotReachedEvent"),
              (Strings{"GoalNotReachedEvent", "LevelEndTransitionFinishedEvent pet_shop_001"}));
}
