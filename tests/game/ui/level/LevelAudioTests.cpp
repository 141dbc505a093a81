/*
 * Checks level music, fanfares, task sounds, timer ticks and pausing against a recording audio
 * device, reading results as counts of played clips and as the stack of mixer snapshots. The
 * LevelAudio fixture calls AudioManager directly, while ControlledLevel puts it behind the level
 * controller and ends levels through objectives, events or the destruction of the scene object. A
 * level pushes its snapshots on top of what the pet shop's side holds and has to remove just
 * those. Both set-ups install a device and register services globally, so their destructors undo
 * this before the service itself is freed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/CoreEvents.h"
#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/controller/PauseManager.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/rules/events/InteractionEvents.h"
#include "level/rules/levels/LevelCollection.h"
#include "level/rules/levels/LevelState.h"
#include "tests/game/level/controller/LevelControllerTestSupport.h"
#include "tests/game/level/rules/LevelTestContent.h"
#include "tests/game/ui/level/LevelAudioTestSupport.h"
#include "ui/framework/audio/PetShopAudioService.h"
#include "ui/framework/audio/SoundPlayer.h"
#include "ui/level/audio/AudioManager.h"
#include "ui/level/hud/TimerView.h"

using namespace engine;
using ServiceLocator::GameServices;
using Voredude::Audio::IPetShopAudioService;
using Voredude::Audio::PetShopAudioService;
using Voredude::Gameplay::Audio::AudioManager;
using Voredude::Gameplay::Audio::TaskAudioFeedbacks;
using Voredude::Gameplay::Levels::LevelState;
using Voredude::Gameplay::UI::TimerView;

namespace {

using level_audio::Library;

// A headless engine with the game audio service on a recording device, registered as the game
// registers it, and a level scene object holding the level audio.
class LevelAudio : public ::testing::Test {
protected:
    // The recording device is installed before the service is created on it. Creation is a task
    // that completes while the engine runs, here within 100 frames, and the services are
    // registered before the level audio component is added.
    LevelAudio() {
        AudioDevice::Install(std::make_unique<NullAudioBackend>());
        library = ZizivodiVuruv::Configs::SoundLibrary::FromJson(Library(), store);
        auto task = PetShopAudioService::Create(settings, 4, 10, library);
        eng.RunUntil([&] { return task.IsCompleted(); }, 100);
        audio = std::move(task.Result());
        GameServices::RegisterService<IPetShopAudioService>(audio.get());
        GameServices::RegisterService<ZizivodiVuruv::IAudioService>(audio.get());
        GameServices::RegisterService<Voredude::IEventManager>(&bus);
        auto* object = GameObject::Create("LevelAudio");
        manager = object->AddComponent<AudioManager>();
        // The component reference is wired by hand because the object is built in code.
        manager->_taskAudioFeedbacks = object->AddComponent<TaskAudioFeedbacks>();
    }
    ~LevelAudio() override {
        // The registry holds raw pointers to audio and bus. Both members are destroyed after this
        // body, so they are deregistered first.
        GameServices::DeregisterService<Voredude::IEventManager>();
        GameServices::DeregisterService<ZizivodiVuruv::IAudioService>();
        GameServices::DeregisterService<IPetShopAudioService>();
        AudioDevice::Close();
    }

    // The goal is the same 60 coins for each level; only the end condition, passed as JSON,
    // differs, and that is what the choice of music depends on.
    std::unique_ptr<LevelState> Level(const char* levelEnd) {
        return std::make_unique<LevelState>(
            0,
            Voredude::Gameplay::Levels::LevelRecordReader::ReadRecord(
                level_test::Record(R"({"Type": "EarnCoins", "Amount": 60})", levelEnd)),
            content);
    }
    NullAudioBackend& Device() { return *AudioDevice::Null(); }
    // Callers pass the sound's name without the "_1" of its clip. The group defaults to "Music";
    // task sounds and ticks are looked up under "UI".
    size_t Played(const std::string& clip, const char* group = "Music") {
        return Device().CountPlayed("t/" + clip, group);
    }
    // Converts seconds to 0.05 s frames, rounding to the nearest: 0.3 s gives 6 frames, even if
    // the float quotient comes out just under 6.
    void Seconds(float s) { eng.RunFrames(static_cast<int>(s / 0.05f + 0.5f)); }

    // Members are destroyed in reverse order, so the audio service goes before the settings,
    // library and clip store it was built from, and the engine goes last. For the same reason
    // catalogue has to stay above content, which is made from it.
    Engine eng{EngineConfig{.fixedDeltaTime = 0.05f}};
    AudioClipStore store;
    std::shared_ptr<ZizivodiVuruv::Configs::SoundLibrary> library;
    ZizivodiVuruv::Persistence::InMemoryAudioSettingsStore settings;
    std::unique_ptr<PetShopAudioService> audio;
    Voredude::KVEventManager bus;
    level_test::TestCatalogue catalogue;
    Voredude::Gameplay::Levels::LevelContent content = catalogue.Content();
    AudioManager* manager = nullptr;
};

TEST_F(LevelAudio, MusicByLevelKindPausesAndTheStackReturnsAfterAWinOrALoss) {
    struct Case {
        const char* levelEnd;
        bool win;
        const char* music;
        const char* fanfare;
    };
    // A level limited by time gets the fast music and one limited by clients the normal music. One
    // case is won and the other lost, so both fanfares are covered too.
    const Case cases[] = {
        {R"({"Type": "Time", "Amount": 90})", true, "music_gameplay_fast", "music_win_fanfare"},
        {R"({"Type": "Clients", "Amount": 8})", false, "music_gameplay_normal", "music_lose"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.music);
        auto level = Level(c.levelEnd);
        audio->TransitionAudioSnapshot("Inside", 0);  // the pet shop was entered
        manager->Begin(*level);
        EXPECT_EQ(audio->SnapshotStack(), (std::vector<std::string>{"Inside", "Gameplay"}));
        Seconds(0.5f);
        EXPECT_EQ(Played(c.music), 0u) << "the music waits for the blend into the gameplay snapshot";
        // Now 1.5 s after Begin, against 0.5 s at the check above: the music starts somewhere
        // between the two.
        Seconds(1);
        ASSERT_NE(manager->MusicPlayer(), nullptr);
        EXPECT_EQ(Played(c.music), 1u);
        manager->SetMusicPaused(true);
        EXPECT_TRUE(manager->MusicPlayer()->IsPaused());
        manager->SetMusicPaused(false);
        EXPECT_FALSE(manager->MusicPlayer()->IsPaused());
        manager->SetMusicPaused(true);  // the level ends while paused: the music stops all the same
        if (c.win) {
            manager->HandleWin();
        } else {
            manager->HandleDefeat();
        }
        EXPECT_EQ(manager->MusicPlayer(), nullptr);
        EXPECT_TRUE(Device().Active().empty());
        // The switch to the fanfare's snapshot is not immediate; it is expected one frame after
        // the end.
        eng.RunFrames(1);
        EXPECT_EQ(audio->CurrentSnapshot(), "MusicOnly");
        Seconds(0.5f);
        EXPECT_EQ(Played(c.fanfare), 1u);
        // The fanfare clip lasts 2 s, so 4 s leaves time for it to finish and for the level's
        // snapshots to be removed.
        Seconds(4);
        EXPECT_EQ(audio->SnapshotStack(), (std::vector<std::string>{"Inside"}));
        // Removes the pet shop's snapshot as well, since the next case compares the whole stack
        // and pushes its own "Inside".
        audio->TransitionBackSnapshot(0);
    }
}

TEST_F(LevelAudio, ALevelEndedBeforeItsMusicStartedNeverStartsItNorUnbalancesTheStack) {
    auto level = Level(R"({"Type": "Time", "Amount": 90})");
    // Won within the first second: the blend's wait is still running.
    audio->TransitionAudioSnapshot("Inside", 0);
    manager->Begin(*level);
    // 6 frames in, well before the music may start: the test above still finds it silent after 0.5
    // s.
    Seconds(0.3f);
    manager->HandleWin();
    // Long enough for the abandoned wait to have run out and for the 2 s fanfare to end.
    Seconds(6);
    EXPECT_EQ(Played("music_gameplay"), 0u);
    EXPECT_EQ(Played("music_win_fanfare"), 1u);
    EXPECT_EQ(audio->SnapshotStack(), (std::vector<std::string>{"Inside"}));

    // Begun before the pet shop's snapshot, ended, then the pet shop's snapshot comes: the late
    // start pushes nothing and plays nothing, and its wait ended with the level (the manager
    // lives on for the shop's next level, so a wait kept would pile up level after level).
    audio->TransitionBackSnapshot(0);
    // Counted before Begin, so a wait that the ended level left behind would show as a higher
    // number afterwards.
    const size_t waitsBefore = eng.Tasks().PendingCount();
    auto second = Level(R"({"Type": "Clients", "Amount": 8})");
    manager->Begin(*second);
    Seconds(0.2f);
    manager->HandleDefeat();
    Seconds(6);
    EXPECT_EQ(eng.Tasks().PendingCount(), waitsBefore);
    audio->TransitionAudioSnapshot("Inside", 0);
    // Longer than the time the music normally needs to start, so a start that was merely late
    // would be heard by now.
    Seconds(3);
    EXPECT_EQ(Played("music_gameplay_normal"), 0u);
    EXPECT_EQ(audio->CurrentSnapshot(), "Inside");
}

TEST_F(LevelAudio, TaskSoundsPlayFromTheBeginUntilTheEndWithDrawnPitches) {
    auto level = Level(R"({"Type": "Time", "Amount": 90})");
    audio->TransitionAudioSnapshot("Inside", 0);
    bus.DispatchEvent<Voredude::Gameplay::Events::CheckInRequestedEvent>();  // before the level: silent
    manager->Begin(*level);
    bus.DispatchEvent<Voredude::Gameplay::Events::CheckInRequestedEvent>();
    bus.DispatchEvent<Voredude::Gameplay::Events::CheckInRequestedEvent>();
    bus.DispatchEvent<Voredude::Gameplay::Events::CheckInFinishedEvent>();
    bus.DispatchEvent<Voredude::Gameplay::Events::ActionBlockedEvent>();
    // Events are dispatched at once, but the device is checked only after the engine has run two
    // frames.
    eng.RunFrames(2);
    // Three requests were sent so far, but the one before Begin does not count.
    EXPECT_EQ(Played("task_available", "UI"), 2u);
    EXPECT_EQ(Played("task_accept", "UI"), 1u);
    EXPECT_EQ(Played("task_blocked", "UI"), 1u);
    // The exact pitch is drawn per play, so only its range is checked, for each sound in the "UI"
    // group.
    for (const auto& r : Device().Played()) {
        if (r.group != "UI") continue;
        EXPECT_GE(r.pitch, 0.95f);
        EXPECT_LE(r.pitch, 1.05f);
    }
    manager->HandleDefeat();
    bus.DispatchEvent<Voredude::Gameplay::Events::CheckInRequestedEvent>();
    eng.RunFrames(2);
    // Still 2: the request sent after the defeat added nothing.
    EXPECT_EQ(Played("task_available", "UI"), 2u);
}

TEST_F(LevelAudio, TimerLabelsAndTheTickBelowTheAlertRatio) {
    struct Case {
        int seconds;
        const char* label;
    };
    // Below an hour the label is minutes and two-digit seconds, so 95 gives "1:35". From an hour
    // on it is hours and minutes, both with two digits, so 3900 gives "01:05".
    for (auto c : {Case{95, "1:35"}, Case{9, "0:09"}, Case{0, "0:00"}, Case{3600 + 5 * 60, "01:05"}}) {
        EXPECT_EQ(TimerView::LabelFor(c.seconds), c.label) << c.seconds;
    }
    auto* canvas = ui::CreateCanvas("Hud", eng.Scenes().ActiveScene(), 10);
    auto* rect = ui::CreateRect("Timer", &canvas->GetGameObject());
    auto* timer = rect->GetGameObject().AddComponent<TimerView>();
    timer->_timeText =
        ui::CreateRect("Label", &rect->GetGameObject())->GetGameObject().AddComponent<ui::Text>();
    timer->_fill = ui::CreateRect("Fill", &rect->GetGameObject())->GetGameObject().AddComponent<ui::Image>();
    timer->_secondsRemainingForUrgency = 10;
    timer->Begin(95);
    EXPECT_EQ(timer->_timeText->GetText(), "1:35");
    // At half of the time left the tick is still silent, although the seconds change.
    timer->SetRemainingRatio(0.5f);
    timer->SetRemainingSeconds(47);
    eng.RunFrames(1);
    EXPECT_EQ(Played("timer_tick", "UI"), 0u);
    // Two updates at ratios 0.25 and 0.1 give one tick each, which makes the 2 expected below. The
    // second also brings the seconds to 9, under the urgency limit of 10.
    timer->SetRemainingRatio(0.25f);
    timer->SetRemainingSeconds(23);
    timer->SetRemainingRatio(0.1f);
    timer->SetRemainingSeconds(9);
    eng.RunFrames(1);
    EXPECT_EQ(Played("timer_tick", "UI"), 2u);
    EXPECT_EQ(timer->_timeText->GetText(), "0:09");
    EXPECT_TRUE(timer->IsUrgent());
    // A second chance adds time: no longer urgent; a fulfilled goal keeps ticking, never urgent.
    timer->SetRemainingRatio(0.6f);
    // At ratio 0.6 this update is silent again, so the count stays at 2.
    timer->SetRemainingSeconds(40);
    EXPECT_FALSE(timer->IsUrgent());
    timer->HandleGoalFulfilled();
    timer->SetRemainingRatio(0.05f);
    // 4 seconds would be urgent in a running level. The fulfilled goal suppresses that but not the
    // tick, which brings the count from 2 to 3.
    timer->SetRemainingSeconds(4);
    eng.RunFrames(1);
    EXPECT_FALSE(timer->IsUrgent());
    EXPECT_EQ(Played("timer_tick", "UI"), 3u);
}

TEST_F(LevelAudio, APauseScreenAndATutorialPauseResumeOnlyWhenBothHaveEnded) {
    // One event and the time scale expected right after it: screen picks the pause screen's events
    // over the tutorial's, and pause tells a pause from a resume.
    struct Step {
        bool screen, pause;
        float timeScale;
    };
    // Screen pause inside a tutorial pause, and the reverse, and two screens over each other.
    const std::vector<std::vector<Step>> orders = {
        {{false, true, 0}, {true, true, 0}, {false, false, 0}, {true, false, 1}},
        {{true, true, 0}, {false, true, 0}, {true, false, 0}, {false, false, 1}},
        {{true, true, 0}, {true, true, 0}, {true, false, 0}, {true, false, 1}},
    };
    for (size_t i = 0; i < orders.size(); ++i) {
        // Each order gets its own manager, disposed at the end of the loop body, so that two of
        // them never react to the same bus together.
        Voredude::Gameplay::PauseManager pause;
        pause.Setup(manager);
        for (const auto& step : orders[i]) {
            if (step.screen && step.pause) bus.DispatchEvent<Voredude::Events::PauseEvent>();
            if (step.screen && !step.pause) bus.DispatchEvent<Voredude::Events::UnPauseEvent>();
            if (!step.screen && step.pause) bus.DispatchEvent<Voredude::Events::TutorialPauseEvent>();
            if (!step.screen && !step.pause) bus.DispatchEvent<Voredude::Events::TutorialUnPauseEvent>();
            // In the third order two screens pause and two resume, so the scale reads 0, 0, 0, 1:
            // the first resume must not restart the game.
            EXPECT_EQ(Time::TimeScale(), step.timeScale) << "order " << i;
        }
        // A stray resume with nothing paused changes nothing.
        bus.DispatchEvent<Voredude::Events::UnPauseEvent>();
        EXPECT_FALSE(pause.IsPaused());
        pause.Dispose();
    }
}

}  // namespace

namespace {

// The level controller with the real level audio on the recording device, the test's intro and
// objectives: levels begun and ended (or stopped) the way the game does it.
struct ControlledLevel {
    // Like the fixture above, but on the harness's engine and without registering an event manager
    // here; tests send events through harness.bus. Handing over the managers comes last, once the
    // level audio exists.
    ControlledLevel() {
        AudioDevice::Install(std::make_unique<NullAudioBackend>());
        library = ZizivodiVuruv::Configs::SoundLibrary::FromJson(Library(), store);
        auto task = PetShopAudioService::Create(settings, 4, 10, library);
        harness.engine.RunUntil([&] { return task.IsCompleted(); }, 100);
        audio = std::move(task.Result());
        GameServices::RegisterService<IPetShopAudioService>(audio.get());
        GameServices::RegisterService<ZizivodiVuruv::IAudioService>(audio.get());
        levelAudio = GameObject::Create("LevelAudio");
        manager = levelAudio->AddComponent<AudioManager>();
        manager->_taskAudioFeedbacks = levelAudio->AddComponent<TaskAudioFeedbacks>();
        Voredude::Gameplay::LevelManagers m;
        m.AudioManager = manager;
        m.UIManager = &harness.ui;
        m.ObjectiveManager = &harness.objectives;
        harness.system->SetManagers(m);
    }
    ~ControlledLevel() {
        // The level audio goes before the audio service it uses.
        if (levelAudio) GameObject::Destroy(levelAudio);
        // Runs a frame after the destroy, while the audio services are still registered, so that
        // the level audio can finish its clean-up with them.
        harness.engine.RunFrames(1);
        GameServices::DeregisterService<ZizivodiVuruv::IAudioService>();
        GameServices::DeregisterService<IPetShopAudioService>();
        AudioDevice::Close();
    }
    // Returns whether the condition came true within the frame limit, so a wait that must succeed
    // can be asserted.
    bool Run(std::function<bool()> until, int frames = 900) { return harness.engine.RunUntil(until, frames); }
    size_t Played(const std::string& clip) { return AudioDevice::Null()->CountPlayed("t/" + clip, "Music"); }
    // The scene goes down: the level's audio object with it.
    void StopScene() {
        GameObject::Destroy(levelAudio);
        // Cleared so that the destructor does not destroy the object a second time. manager still
        // points at the destroyed component and must not be used after this.
        levelAudio = nullptr;
        harness.engine.RunFrames(2);
    }

    // Declared first and so destroyed last: its engine outlives the audio service and the library
    // below.
    level_test::LevelHarness harness{level_test::LevelOptions{false, 1}};
    AudioClipStore store;
    std::shared_ptr<ZizivodiVuruv::Configs::SoundLibrary> library;
    ZizivodiVuruv::Persistence::InMemoryAudioSettingsStore settings;
    std::unique_ptr<PetShopAudioService> audio;
    GameObject* levelAudio = nullptr;
    AudioManager* manager = nullptr;
};

}  // namespace

TEST(LevelAudioStack, EveryEndGivesBackExactlyTheSnapshotsTheLevelPushed) {
    using Stack = std::vector<std::string>;
    using Voredude::Gameplay::Events::LevelGiveUpEvent;
    // end receives the running level and ends it in the case's own way; the loop below does the
    // waiting and the checks common to all cases.
    struct Case {
        const char* what;
        Stack before;       // what the pet shop's side holds when the level begins
        bool waitForMusic;  // the end comes once the music plays
        std::function<void(ControlledLevel&)> end;
        const char* fanfare;  // "" when none plays
    };
    const std::vector<Case> cases = {
        {"won",
         {"Inside"},
         true,
         [](ControlledLevel& l) { l.harness.objectives.won.Emit(); },
         "music_win_fanfare"},
        {"lost",
         {"Inside"},
         true,
         [](ControlledLevel& l) { l.harness.objectives.defeated.Emit(nullptr); },
         "music_lose"},
        {"given up",
         {"Inside"},
         true,
         [](ControlledLevel& l) { l.harness.bus.DispatchEvent(LevelGiveUpEvent()); },
         "music_lose"},
        {"won before the pet shop's snapshot came",
         {"TutorialPause"},
         false,
         [](ControlledLevel& l) { l.harness.objectives.won.Emit(); },
         "music_win_fanfare"},
        {"lowered by a tutorial and lost",
         {"Inside"},
         true,
         [](ControlledLevel& l) {
             // The music is still lowered when the defeat arrives, so the end also has to give
             // back whatever the lowering pushed.
             l.manager->SetMusicLowered(true);
             l.harness.objectives.defeated.Emit(nullptr);
         },
         "music_lose"},
        {"stopped while its music waits", {"Inside"}, false, [](ControlledLevel& l) { l.StopScene(); }, ""},
        {"stopped during the fanfare",
         {"Inside"},
         true,
         [](ControlledLevel& l) {
             l.harness.objectives.won.Emit();
             // Waits until the fanfare's snapshot is on the stack; stopping earlier would not test
             // its removal.
             l.Run([&] { return l.audio->CurrentSnapshot() == "MusicOnly"; });
             l.StopScene();
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh level, device and service per case, so the play counts and the stack start from
        // nothing.
        ControlledLevel level;
        for (const auto& name : c.before) level.audio->TransitionAudioSnapshot(name, 0);
        level.harness.Begin(level.harness.MakeLevel());
        ASSERT_TRUE(level.harness.RunUntilRunning());
        // Cases that wait for the music have to begin with "Inside" alone, because the stack is
        // compared with that name below. The others end the level as soon as it runs.
        if (c.waitForMusic) {
            ASSERT_TRUE(level.Run([&] { return level.manager->MusicPlayer() != nullptr; }));
            EXPECT_EQ(level.audio->SnapshotStack(), (Stack{"Inside", "Gameplay"}));
        }
        c.end(level);
        // The result is not checked, since a case that only takes the scene down need not finish
        // its level. The 400 frames after it let the fanfare and the snapshot changes run out.
        level.harness.RunUntilFinished();
        level.harness.engine.RunFrames(400);
        EXPECT_EQ(level.audio->SnapshotStack(), c.before);
        // An empty name skips the count; for a level stopped during its fanfare, only the stack
        // and the silence afterwards matter.
        if (*c.fanfare) {
            EXPECT_EQ(level.Played(c.fanfare), 1u);
        }
        EXPECT_TRUE(AudioDevice::Null()->Active().empty()) << "no music goes on after the level";
    }
}
