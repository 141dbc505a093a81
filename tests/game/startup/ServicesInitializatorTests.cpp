#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "content/IRemoteConfigService.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/ILogger.h"
#include "core/clocks/IRealWorldClocks.h"
#include "core/input/IInputService.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "persistence/DatabaseProvider.h"
#include "startup/ServicesInitializator.h"
#include "startup/StartupScenes.h"
#include "StartupTestSupport.h"

namespace {

using ServiceLocator::GameServices;
using Voredude::Master::Base::ServicesInitializator;
namespace fs = std::filesystem;

// Runs the initialiser to its end, recording each new progress value.
std::vector<float> RunInitializer(engine::Engine& engine, int maxFrames = 3000) {
    std::vector<float> seen;
    auto task = ServicesInitializator::ServicesStart();
    engine.RunUntil(
        [&] {
            float p = ServicesInitializator::Progress();
            if (seen.empty() || seen.back() != p) seen.push_back(p);
            return task.IsCompleted();
        },
        maxFrames);
    EXPECT_TRUE(task.IsCompleted());
    return seen;
}

// The positions in the log of the lines that contain each text, in the given order.
bool LinesInOrder(const engine::LogCapture& log, const std::vector<std::string>& texts) {
    auto entries = log.Entries();
    size_t at = 0;
    for (const auto& text : texts) {
        auto it = std::find_if(entries.begin() + at, entries.end(),
                               [&](const engine::LogEntry& e) { return e.message.find(text) != std::string::npos; });
        if (it == entries.end()) return false;
        at = static_cast<size_t>(it - entries.begin()) + 1;
    }
    return true;
}

TEST(ServicesInitializator, RunsEveryStepInOrderAndRegistersItsServices) {
    startup_test::StartupHarness harness;
    auto progress = RunInitializer(harness.Engine());

    ASSERT_TRUE(ServicesInitializator::IsDone());
    EXPECT_FALSE(ServicesInitializator::Failure());
    EXPECT_EQ(ServicesInitializator::Progress(), 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0f);

    EXPECT_TRUE(LinesInOrder(harness.Log(), {"[ServicesInitializator] InitDatabaseService done, progress 0.05",
                                             "[ServicesInitializator] InitLogger done",
                                             "[ServicesInitializator] InitEventManager done, progress 0.1",
                                             "[ServicesInitializator] InitFirebaseServices done, progress 0.15",
                                             "[ServicesInitializator] InitInputService done, progress 0.56",
                                             "[ServicesInitializator] LoadCoreBundles done, progress 0.63",
                                             "[ServicesInitializator] InitSaveDatabase done, progress 0.73",
                                             "[ServicesInitializator] InitializeClocksService done, progress 0.76",
                                             "[ServicesInitializator] All services started"}));

    // The registered database provider is the library database's; the save's is not registered.
    auto* provider = GameServices::GetService<ZizivodiVuruv::Database::IDatabaseProvider>();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(fs::path(provider->DatabasePath()).filename(), "GameData.db");
    ASSERT_NE(ServicesInitializator::SaveDatabaseProvider(), nullptr);
    EXPECT_NE(static_cast<ZizivodiVuruv::Database::IDatabaseProvider*>(ServicesInitializator::SaveDatabaseProvider()),
              provider);
    EXPECT_NE(GameServices::GetService<ZizivodiVuruv::Logging::ILogger>(), nullptr);
    EXPECT_NE(GameServices::GetService<Voredude::IEventManager>(), nullptr);
    EXPECT_NE(GameServices::GetService<Voredude::RemoteConfig::IRemoteConfigService>(), nullptr);
    EXPECT_NE(GameServices::GetService<Voredude::Input::IInputService>(), nullptr);
    EXPECT_NE(GameServices::GetService<ZizivodiVuruv::Clock::IRealWorldClocks>(), nullptr);
    EXPECT_TRUE(fs::exists(harness.Dir() / "GameData.db"));
    EXPECT_TRUE(fs::exists(harness.Dir() / "SaveData.db"));

    // The surviving timer object exists, and goes with the services.
    auto& persistent = harness.Engine().Scenes().PersistentScene();
    EXPECT_NE(persistent.Find("TimerListener"), nullptr);
    ServicesInitializator::Shutdown();
    EXPECT_EQ(GameServices::GetService<Voredude::IEventManager>(), nullptr);
    EXPECT_EQ(GameServices::GetService<ZizivodiVuruv::Database::IDatabaseProvider>(), nullptr);
    EXPECT_FALSE(ServicesInitializator::IsDone());
}

TEST(ServicesInitializator, BackendThatCannotRunLoadsQuitGameAndStopsBeforeTheStepsThatNeedIt) {
    startup_test::StartupHarness harness;
    Voredude::Master::Startup::StartupScenes::Register();
    engine::backend::BackendDependencies::SetStatus(engine::backend::DependencyStatus::UnavailableMissing);
    engine::backend::BackendDependencies::SetStatusAfterFix(engine::backend::DependencyStatus::UnavailableMissing);

    RunInitializer(harness.Engine());
    harness.Engine().RunUntil([&] { return harness.Engine().IsQuitting(); }, 10);

    EXPECT_TRUE(harness.Log().Contains(engine::LogLevel::Error,
                                       "[Firebase] Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_TRUE(harness.Log().Contains(engine::LogLevel::Error,
                                       "[ServicesInitializator] Could not start Firebase, closing App"));
    EXPECT_TRUE(ServicesInitializator::StoppedForQuit());
    EXPECT_FALSE(ServicesInitializator::IsDone());
    EXPECT_FALSE(ServicesInitializator::Failure());
    EXPECT_TRUE(harness.Engine().IsQuitting());
    // Nothing after the check ran: no remote configuration, no input, no save database.
    EXPECT_EQ(GameServices::GetService<Voredude::RemoteConfig::IRemoteConfigService>(), nullptr);
    EXPECT_EQ(GameServices::GetService<Voredude::Input::IInputService>(), nullptr);
    EXPECT_FALSE(harness.Log().Contains("InitInputService done"));
    EXPECT_FALSE(fs::exists(harness.Dir() / "SaveData.db"));
}

TEST(ServicesInitializator, AFailingStepIsLoggedByNameAndStopsTheRestWithTheLastProgress) {
    struct Case {
        const char* step;
        float progressBefore;
    };
    for (Case c : {Case{"InitDatabaseService", 0.0f}, Case{"InitLogger", 0.05f}, Case{"InitFirebaseServices", 0.1f},
                   Case{"LoadCoreBundles", 0.56f}, Case{"InitializeClocksService", 0.73f}}) {
        SCOPED_TRACE(c.step);
        startup_test::StartupHarness harness;
        std::string failing = c.step;
        ServicesInitializator::Configure({[failing](std::string_view step) {
            if (step == failing) throw std::runtime_error("disk on fire");
        }});

        RunInitializer(harness.Engine());

        ASSERT_TRUE(ServicesInitializator::Failure());
        EXPECT_EQ(ServicesInitializator::Failure()->Step, c.step);
        EXPECT_NE(ServicesInitializator::Failure()->Reason.find("disk on fire"), std::string::npos);
        EXPECT_TRUE(harness.Log().Contains(engine::LogLevel::Error, std::string("Step ") + c.step + " failed"));
        EXPECT_FALSE(ServicesInitializator::IsDone());
        EXPECT_EQ(ServicesInitializator::Progress(), c.progressBefore);
        EXPECT_FALSE(harness.Log().Contains("All services started"));
        EXPECT_FALSE(harness.Log().Contains(std::string(c.step) + " done"));
    }
}

}  // namespace
