/*
 * Runs the game's service start-up in a test harness and checks its order, its progress, what it
 * registers and the ways it can stop. A test makes a harness, puts settings, stored data or faults
 * in place, and then lets RunInitializer drive the start-up frame by frame until its task ends.
 * The outcome is read from the static state of ServicesInitializator, from the harness's log and
 * from the GameServices registry. That state and the scripted SDK objects belong to the process
 * and not to a test, so each run here gets a fresh harness.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <stdexcept>

#include "StartupTestSupport.h"
#include "content/BundleResources.h"
#include "content/IRemoteConfigService.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/ILogger.h"
#include "core/buildconfig/BuildConfig.h"
#include "core/clocks/IRealWorldClocks.h"
#include "core/input/IInputService.h"
#include "core/internet/IInternetConnection.h"
#include "engine/backend/RemoteConfigBackend.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AdMediation.h"
#include "persistence/DatabaseProvider.h"
#include "persistence/save/ISaveService.h"
#include "services/ads/Ads.h"
#include "services/ads/IAds.h"
#include "services/consent/IPrivacyPolicyGDPR.h"
#include "services/consent/UserConsentDao.h"
#include "services/notifications/INotificationService.h"
#include "services/review/INativeReviewObject.h"
#include "services/storage/IStorageService.h"
#include "startup/ServicesInitializator.h"
#include "startup/StartupScenes.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundNames.h"
#include "ui/framework/audio/SoundPlayer.h"
#include "ui/framework/localization/ILocalizationService.h"
#include "ui/framework/localization/roduvo/ILocalization.h"
#include "ui/framework/screens/ScreenDependencies.h"

namespace {

using ServiceLocator::GameServices;
using Voredude::Master::Base::ServicesInitializator;
namespace fs = std::filesystem;

// Runs the initialiser to its end, recording each new progress value.
std::vector<float> RunInitializer(engine::Engine& engine, int maxFrames = 3000) {
    // Holds changes only, sampled when the engine asks the condition. Steps that end between two
    // samples show up as the later value alone, so callers can rely on the order of the values but
    // not on seeing each one.
    std::vector<float> seen;
    auto task = ServicesInitializator::ServicesStart();
    // The condition doubles as the sampler. Progress is noted before completion is tested, so the
    // final value is recorded even when the task has just ended.
    engine.RunUntil(
        [&] {
            float p = ServicesInitializator::Progress();
            if (seen.empty() || seen.back() != p) seen.push_back(p);
            return task.IsCompleted();
        },
        maxFrames);
    // EXPECT and not ASSERT, since the function returns a value. A start-up that never ends is
    // reported here, and the caller still gets what was seen.
    EXPECT_TRUE(task.IsCompleted());
    return seen;
}

// The positions in the log of the lines that contain each text, in the given order.
bool LinesInOrder(const engine::LogCapture& log, const std::vector<std::string>& texts) {
    auto entries = log.Entries();
    // The search start only moves forward. Other lines may lie between two matches, but a text
    // that occurs only before the previous match makes the result false.
    size_t at = 0;
    for (const auto& text : texts) {
        auto it = std::find_if(entries.begin() + at, entries.end(), [&](const engine::LogEntry& e) {
            return e.message.find(text) != std::string::npos;
        });
        if (it == entries.end()) return false;
        // One past the match, so a single line cannot serve for two texts: after a match at index
        // 4 the next search begins at 5.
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
    // Equal neighbours would pass; what is ruled out is progress that goes back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0f);

    // Texts match as parts of lines and gaps are allowed, so this list need not name each step:
    // InitAdvertisementService, for one, runs between two of the entries. A new step needs no
    // change here unless it alters the order or a progress value listed.
    EXPECT_TRUE(LinesInOrder(harness.Log(),
                             {"[ServicesInitializator] InitDatabaseService done, progress 0.05",
                              "[ServicesInitializator] InitLogger done",
                              "[ServicesInitializator] InitEventManager done, progress 0.1",
                              "[ServicesInitializator] InitFirebaseServices done, progress 0.15",
                              "[ServicesInitializator] InitAudioService done, progress 0.2",
                              "[ServicesInitializator] InitRoduvoLocalizationService done, progress 0.25",
                              "[ServicesInitializator] InitGDPRService done, progress 0.3",
                              "[ServicesInitializator] InitAdsService done, progress 0.35",
                              "[ServicesInitializator] InitExternalNotifications done, progress 0.4",
                              "[ServicesInitializator] InitInternetConnection done, progress 0.43",
                              "[ServicesInitializator] InitNativeReviewService done, progress 0.45",
                              "[ServicesInitializator] InitLoginService done, progress 0.53",
                              "[ServicesInitializator] InitInputService done, progress 0.56",
                              "[ServicesInitializator] LoadCoreBundles done, progress 0.63",
                              "[ServicesInitializator] InitStorageService done, progress 0.66",
                              "[ServicesInitializator] InitSaveDatabase done, progress 0.73",
                              "[ServicesInitializator] InitializeClocksService done, progress 0.76",
                              "[ServicesInitializator] InitializeSaveService done, progress 0.8",
                              "[ServicesInitializator] InitLocalizationService done, progress 0.86",
                              "[ServicesInitializator] InitModularMechanicService done, progress 0.9",
                              "[ServicesInitializator] InitSurveysService done, progress 0.94",
                              "[ServicesInitializator] InitNotificationService done, progress 0.96",
                              "[ServicesInitializator] All services started"}));

    // The registered database provider is the library database's; the save's is not registered.
    auto* provider = GameServices::GetService<ZizivodiVuruv::Database::IDatabaseProvider>();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(fs::path(provider->DatabasePath()).filename(), "GameData.db");
    ASSERT_NE(ServicesInitializator::SaveDatabaseProvider(), nullptr);
    // The cast brings both pointers to the interface type, so the comparison is between like
    // addresses. Two databases are open at once, and code that asks the registry gets the
    // library's.
    EXPECT_NE(static_cast<ZizivodiVuruv::Database::IDatabaseProvider*>(
                  ServicesInitializator::SaveDatabaseProvider()),
              provider);
    EXPECT_NE(GameServices::GetService<ZizivodiVuruv::Logging::ILogger>(), nullptr);
    EXPECT_NE(GameServices::GetService<Voredude::IEventManager>(), nullptr);
    EXPECT_NE(GameServices::GetService<Voredude::RemoteConfig::IRemoteConfigService>(), nullptr);
    EXPECT_NE(GameServices::GetService<Voredude::Input::IInputService>(), nullptr);
    EXPECT_NE(GameServices::GetService<ZizivodiVuruv::Clock::IRealWorldClocks>(), nullptr);
    // The shipped cloud service is off; the save is loaded over the save database.
    auto* storage = GameServices::GetService<Voredude::Storage::IStorageService>();
    ASSERT_NE(storage, nullptr);
    EXPECT_FALSE(storage->IsEnabled());
    auto* save = GameServices::GetService<Voredude::SaveService::ISaveService>();
    ASSERT_NE(save, nullptr);
    ASSERT_NE(save->SaveData(), nullptr);
    // The game's texts: the constant tables of "Common" and "Boosters" reach every lookup, and
    // the screens read through the same service.
    auto* texts = GameServices::GetService<Voredude::Localization::ILocalizationService>();
    ASSERT_NE(texts, nullptr);
    Voredude::Localization::Arguments constants;
    texts->GetConstants(constants);
    EXPECT_FALSE(constants.empty());
    auto* screenTexts = GameServices::GetService<Voredude::UI::ILocalizedTextSource>();
    ASSERT_NE(screenTexts, nullptr);
    EXPECT_FALSE(screenTexts->SelectedLocaleName().empty());
    EXPECT_NE(GameServices::GetService<ZizivodiVuruv::RoduvoLocalization::ILocalization>(), nullptr);
    EXPECT_NE(GameServices::GetService<ZizivodiVuruv::IPrivacyPolicyGDPR>(), nullptr);
    EXPECT_NE(GameServices::GetService<ZizivodiVuruv::Ads::IAds>(), nullptr);
    EXPECT_NE(GameServices::GetService<ZizivodiVuruv::Notifications::INotificationService>(), nullptr);
    EXPECT_NE(GameServices::GetService<ZizivodiVuruv::Internet::IInternetConnection>(), nullptr);
    EXPECT_NE(GameServices::GetService<ZizivodiVuruv::NativeReview::INativeReviewObject>(), nullptr);
    // The audio service is one object under both of its interfaces.
    auto* petShopAudio = GameServices::GetService<Voredude::Audio::IPetShopAudioService>();
    ASSERT_NE(petShopAudio, nullptr);
    // An object with two interfaces can have a different address under each, so the pointer is
    // converted to the base type before it is compared.
    EXPECT_EQ(static_cast<ZizivodiVuruv::IAudioService*>(petShopAudio),
              GameServices::GetService<ZizivodiVuruv::IAudioService>());
    // The channel, and the probe went to the scripted client only.
    ASSERT_EQ(engine::sdk::Notifications::Instance().Channels().size(), 1u);
    EXPECT_EQ(engine::sdk::Notifications::Instance().Channels()[0].id, "Main");
    EXPECT_EQ(engine::sdk::Notifications::Instance().Channels()[0].description,
              "Default notification channel for in game actions");
    EXPECT_FALSE(harness.Http().Requests().empty());
    EXPECT_TRUE(fs::exists(harness.Dir() / "GameData.db"));
    EXPECT_TRUE(fs::exists(harness.Dir() / "SaveData.db"));

    // The surviving timer object exists, and goes with the services.
    auto& persistent = harness.Engine().Scenes().PersistentScene();
    EXPECT_NE(persistent.Find("TimerListener"), nullptr);
    EXPECT_NE(persistent.Find("NativeReview"), nullptr);
    // Shutdown has to empty the registry and also clear the done state, or a later start in the
    // same process would look finished before it began.
    ServicesInitializator::Shutdown();
    EXPECT_EQ(GameServices::GetService<Voredude::IEventManager>(), nullptr);
    EXPECT_EQ(GameServices::GetService<ZizivodiVuruv::Database::IDatabaseProvider>(), nullptr);
    EXPECT_FALSE(ServicesInitializator::IsDone());
}

TEST(ServicesInitializator, BackendThatCannotRunLoadsQuitGameAndStopsBeforeTheStepsThatNeedIt) {
    startup_test::StartupHarness harness;
    // The quit scene is loaded through the scene manager, so the start-up scenes have to be known
    // before the failure happens.
    Voredude::Master::Startup::StartupScenes::Register();
    // Both statuses are set, because the start-up tries a fix after the first bad answer. If only
    // the first were bad, the fix could succeed and the start would go on.
    engine::backend::BackendDependencies::SetStatus(engine::backend::DependencyStatus::UnavailableMissing);
    engine::backend::BackendDependencies::SetStatusAfterFix(
        engine::backend::DependencyStatus::UnavailableMissing);

    RunInitializer(harness.Engine());
    // The start-up task ends before the application quits: the scene it loads gets up to ten more
    // frames to ask for that.
    harness.Engine().RunUntil([&] { return harness.Engine().IsQuitting(); }, 10);

    EXPECT_TRUE(
        harness.Log().Contains(engine::LogLevel::Error,
                               "[Firebase] Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_TRUE(harness.Log().Contains(engine::LogLevel::Error,
                                       "[ServicesInitializator] Could not start Firebase, closing App"));
    // Stopping to quit is an outcome of its own, neither done nor failed. Code that waits for the
    // start has to look at all three, or it would wait for ever here.
    EXPECT_TRUE(ServicesInitializator::StoppedForQuit());
    EXPECT_FALSE(ServicesInitializator::IsDone());
    EXPECT_FALSE(ServicesInitializator::Failure());
    EXPECT_TRUE(harness.Engine().IsQuitting());
    // Nothing after the check ran: no remote configuration, no input, no save database.
    EXPECT_EQ(GameServices::GetService<Voredude::RemoteConfig::IRemoteConfigService>(), nullptr);
    EXPECT_EQ(GameServices::GetService<Voredude::Input::IInputService>(), nullptr);
    EXPECT_FALSE(harness.Log().Contains("InitInputService done"));
    // The save database is opened by a step that comes after the failed check, so its file must
    // not exist.
    EXPECT_FALSE(fs::exists(harness.Dir() / "SaveData.db"));
}

TEST(ServicesInitializator, AFailingStepIsLoggedByNameAndStopsTheRestWithTheLastProgress) {
    struct Case {
        const char* step;
        // The value left by the step before. InitSaveDatabase ends at 0.73, for example, so a
        // failure in InitializeClocksService must leave the progress at 0.73.
        float progressBefore;
    };
    for (Case c :
         {Case{"InitDatabaseService", 0.0f}, Case{"InitLogger", 0.05f}, Case{"InitFirebaseServices", 0.1f},
          Case{"InitAdsService", 0.3f}, Case{"InitNativeReviewService", 0.43f},
          Case{"InitLoginService", 0.5f}, Case{"LoadCoreBundles", 0.56f}, Case{"InitStorageService", 0.63f},
          Case{"InitializeClocksService", 0.73f}, Case{"InitializeSaveService", 0.76f},
          Case{"InitLocalizationService", 0.8f}, Case{"InitAdvertisementService", 0.86f},
          Case{"InitModularMechanicService", 0.88f}, Case{"InitOfferBundlesServiceAndShop", 0.9f},
          Case{"InitSurveysService", 0.93f}, Case{"InitNotificationService", 0.94f}}) {
        SCOPED_TRACE(c.step);
        startup_test::StartupHarness harness;
        // The hook keeps its own copy of the name, so it does not depend on the loop's variable.
        std::string failing = c.step;
        // Starts from the harness's settings and changes one field, so the rest of the test set-up
        // stays in force.
        auto settings = harness.Settings();
        // The hook runs ahead of the step's own work, so the named step fails whatever it would
        // have done, and all the earlier ones run as usual.
        settings.beforeStep = [failing](std::string_view step) {
            if (step == failing) throw std::runtime_error("disk on fire");
        };
        ServicesInitializator::Configure(settings);

        RunInitializer(harness.Engine());

        // Must hold before the failure is read, since the lines below go straight through it.
        ASSERT_TRUE(ServicesInitializator::Failure());
        EXPECT_EQ(ServicesInitializator::Failure()->Step, c.step);
        EXPECT_NE(ServicesInitializator::Failure()->Reason.find("disk on fire"), std::string::npos);
        EXPECT_TRUE(
            harness.Log().Contains(engine::LogLevel::Error, std::string("Step ") + c.step + " failed"));
        EXPECT_FALSE(ServicesInitializator::IsDone());
        // Compared exactly, so each step has to set its value as written. Adding up small amounts
        // would bring in rounding errors and break the match.
        EXPECT_EQ(ServicesInitializator::Progress(), c.progressBefore);
        EXPECT_FALSE(harness.Log().Contains("All services started"));
        EXPECT_FALSE(harness.Log().Contains(std::string(c.step) + " done"));
    }
}

TEST(ServicesInitializator, AnAdSdkThatNeverAnswersHoldsTheBootOnlyUntilItsTimeLimit) {
    startup_test::StartupHarness harness;
    // No delay at all means that the SDK never reports back, which is not the same as a delay of
    // zero.
    engine::sdk::AdMediation::Instance().SetInitializationDelayMs(std::nullopt);
    auto settings = harness.Settings();
    // The limit has to run out within the 3000 frames that RunInitializer allows, or the start
    // would look stuck.
    settings.adsInitializationTimeoutMilliseconds = 1500;
    ServicesInitializator::Configure(settings);

    RunInitializer(harness.Engine());

    // Running out of time is a warning and not a failed step: the start goes on, and the ads
    // service is registered but not yet initialised.
    EXPECT_TRUE(ServicesInitializator::IsDone());
    EXPECT_TRUE(
        harness.Log().Contains(engine::LogLevel::Warning, "did not report itself initialised in time"));
    auto* ads = GameServices::GetService<ZizivodiVuruv::Ads::IAds>();
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(ads->IsInitialized());
    // An answer given meanwhile waits for the SDK instead of holding anyone up.
    ads->SetUserConsent(true);
    // Still empty and not false: the answer has not been passed on to an SDK that is not ready for
    // it.
    EXPECT_FALSE(engine::sdk::AdMediation::Instance().HasUserConsent().has_value());
}

TEST(ServicesInitializator, TheAdMediationStartsWithConsentOnlyWhenTheStoredAnswerAgrees) {
    struct Case {
        // Empty stands for a player who has never been asked. That differs from a refusal in the
        // database, though both start the SDK without consent.
        std::optional<ZizivodiVuruv::ConsentStatus> stored;
        bool consent;
    };
    for (Case c : {Case{std::nullopt, false}, Case{ZizivodiVuruv::ConsentStatus::Agreed, true},
                   Case{ZizivodiVuruv::ConsentStatus::Refused, false}}) {
        // The trace prints -1 for the case with no stored answer, which has no status number to
        // show.
        SCOPED_TRACE(c.stored ? static_cast<int>(*c.stored) : -1);
        startup_test::StartupHarness harness;
        if (c.stored) {
            // An answer from an earlier run.
            ZizivodiVuruv::Database::DatabaseProvider earlier(
                "GameData", (harness.Dir() / "GameData.db").string(),
                ZizivodiVuruv::Database::DataMigrationOptions::Ignore, false);
            auto& db = earlier.GetDatabase(false);
            // The insert's own task is not kept. The read asked for after it is what the frames
            // below wait on, before the provider closes at the end of the block and the start-up
            // opens the same file.
            db.InsertData(ZizivodiVuruv::UserConsentDao{0, *c.stored}).Forget();
            auto rows = db.GetTable<ZizivodiVuruv::UserConsentDao>();
            harness.Engine().RunUntil([&] { return rows.IsCompleted(); }, 10);
        }

        RunInitializer(harness.Engine());

        ASSERT_TRUE(ServicesInitializator::IsDone());
        // Compared as optionals, so consent must have been set outright; a value never passed to
        // the SDK fails the check even where false is expected. The do-not-sell flag is always the
        // opposite of consent.
        EXPECT_EQ(engine::sdk::AdMediation::Instance().HasUserConsent(), std::optional<bool>(c.consent));
        EXPECT_EQ(engine::sdk::AdMediation::Instance().DoNotSell(), std::optional<bool>(!c.consent));
    }
}

}  // namespace

TEST(ServicesInitializator, ACoreBundleThatDoesNotLoadFailsItsStepNamingTheBundle) {
    startup_test::StartupHarness harness;
    // The installed data, less the bundle of the interface.
    const auto data = harness.Dir() / "installed";
    // The bundle is removed from a copy, so the installed data that other tests read stays whole.
    fs::copy(engine::Folders::StreamingAssetsPath(), data, fs::copy_options::recursive);
    bool removed = false;
    for (const auto& entry : fs::directory_iterator(data / "Bundles" / "Android")) {
        if (entry.path().filename() == "ui") removed = fs::remove_all(entry.path()) > 0;
    }
    // Proves that there was a bundle named "ui" to remove. If it were renamed, the test would stop
    // here and not at a confusing check further down.
    ASSERT_TRUE(removed);
    const auto installed = engine::Folders::StreamingAssetsPath();
    engine::Folders::SetStreamingAssetsPath(data);
    // A fresh provider: bundles an earlier start-up of this process loaded are not at hand.
    ZizivodiVuruv::AssetBundleSimplified::BundleResources::SetProviderForTesting(nullptr);

    RunInitializer(harness.Engine());
    // Put back before the first check that can leave the test early. Otherwise later tests would
    // read the copy, which lies in this harness's folder.
    engine::Folders::SetStreamingAssetsPath(installed);
    // Dropped again so that the next start does not reuse a provider made while the bundle was
    // absent.
    ZizivodiVuruv::AssetBundleSimplified::BundleResources::SetProviderForTesting(nullptr);

    ASSERT_TRUE(ServicesInitializator::Failure());
    EXPECT_EQ(ServicesInitializator::Failure()->Step, "LoadCoreBundles");
    EXPECT_NE(ServicesInitializator::Failure()->Reason.find("the core bundle 'ui' did not load"),
              std::string::npos)
        << ServicesInitializator::Failure()->Reason;
    EXPECT_FALSE(harness.Log().Contains("LoadCoreBundles done"));
    EXPECT_FALSE(ServicesInitializator::IsDone());
}

TEST(ServicesInitializator, ASaveFileThatCannotBeWrittenFailsItsOwnStepNamingFileAndCause) {
    struct Case {
        const char* file;
        const char* step;
    };
    // The same fault ends in different steps because each database is opened by a step of its own.
    for (Case c : {Case{"GameData.db", "InitDatabaseService"}, Case{"SaveData.db", "InitSaveDatabase"}}) {
        SCOPED_TRACE(c.file);
        startup_test::StartupHarness harness;
        // Writes to this one file fail as if the disk were full. The fault lasts until the end of
        // the loop's turn, so the next case starts without it.
        engine::ScopedFileWriteFault full(harness.Dir() / c.file, ENOSPC);
        RunInitializer(harness.Engine());
        ASSERT_TRUE(ServicesInitializator::Failure());
        EXPECT_EQ(ServicesInitializator::Failure()->Step, c.step);
        const std::string reason = ServicesInitializator::Failure()->Reason;
        // The whole path is expected and not just the file name, so that the message tells which
        // folder to look in.
        EXPECT_NE(reason.find((harness.Dir() / c.file).string()), std::string::npos) << reason;
        EXPECT_NE(reason.find("database or disk is full"), std::string::npos) << reason;
    }
}

// The ad wrapper made at start-up pauses the game's music while an ad is on screen and brings
// it back afterwards, remembering the state for the next launch.
TEST(ServicesInitializator, TheAdWrapperPausesTheMusicAroundAnAd) {
    startup_test::StartupHarness harness;
    RunInitializer(harness.Engine());
    ASSERT_TRUE(ServicesInitializator::IsDone());
    auto* audio = GameServices::GetService<Voredude::Audio::IPetShopAudioService>();
    // The test needs the concrete wrapper and not the interface. The cast gives null if some other
    // ad service is registered, which the check below catches.
    auto* ads = dynamic_cast<ZizivodiVuruv::Ads::Ads*>(GameServices::GetService<ZizivodiVuruv::Ads::IAds>());
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(ads, nullptr);
    // Looped, so that the track cannot end by itself and be taken for paused or stopped while the
    // ads are shown.
    auto play = audio->PlayAudio(ZizivodiVuruv::SoundNames::MUSIC_MAINTHEME,
                                 {.Loop = true, .Additively = false}, ZizivodiVuruv::SoundGroupIDs::MUSIC);
    ASSERT_TRUE(harness.Engine().RunUntil([&] { return play.IsCompleted(); }, 30));
    auto* music = play.Result();
    ASSERT_NE(music, nullptr);
    ASSERT_FALSE(music->IsPaused());

    engine::sdk::AdMediation::Instance().SetAdSeconds(0);
    for (auto kind : {engine::sdk::AdKind::Interstitial, engine::sdk::AdKind::Rewarded}) {
        // Starts at zero for each kind. The rewarded callback adds one only when the ad counts as
        // watched, so 1 proves both the call and the reward.
        int answered = 0;
        if (kind == engine::sdk::AdKind::Interstitial)
            ads->ShowInterstitial(
                "test_placement", [&] { ++answered; }, true);
        else
            ads->ShowRewarded("test_placement", [&](bool watched) { answered += watched ? 1 : 0; });
        // Checked before any frame runs: the music must stop inside the call that shows the ad,
        // not a frame later.
        EXPECT_TRUE(music->IsPaused());
        harness.Engine().RunFrames(2);
        engine::sdk::AdMediation::Instance().CloseAd();  // the stand-in panel's close button
        // No frame runs after the close either, so the callback and the return of the music both
        // happen within CloseAd.
        EXPECT_EQ(answered, 1);
        EXPECT_FALSE(music->IsPaused());
        // The fallback of -1 shows whether the key was written at all: a stored 1 cannot be
        // confused with a missing entry.
        EXPECT_EQ(engine::Preferences::Instance().GetInt("PreviousBgmState", -1), 1);
    }
    EXPECT_EQ(engine::sdk::AdMediation::Instance().Shows().size(), 2u);
}

// A build configuration without an ad unit id cannot start the ad library: the start stops in
// the ads step and names the missing id.
TEST(ServicesInitializator, AnEmptyAdUnitIdStopsTheStartInTheAdsStep) {
    using ZizivodiVuruv::BuildSetuper::Runtime::BuildConfig;
    struct Case {
        const char* asset;
        const char* says;
    };
    // Each case leaves one id empty and fills in the other, so the message has to name the right
    // one and not just report that something is missing.
    const Case cases[] = {
        {R"({"MaxInterstitialUnitIdAndroid": "", "MaxRewardedUnitIdAndroid": "r"})", "InterstitialUnitId"},
        {R"({"MaxInterstitialUnitIdAndroid": "i", "MaxRewardedUnitIdAndroid": ""})", "RewardedUnitId"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        startup_test::StartupHarness harness;
        const auto folder = harness.Dir() / "BuildConfig";
        fs::create_directories(folder);
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the configuration is read again.
        std::ofstream(folder / "BuildConfig.json") << c.asset;
        BuildConfig::ResetForTesting(folder);
        RunInitializer(harness.Engine());
        // Returned to the usual configuration before the ASSERT, which may leave the test early;
        // the folder set above goes away with the harness.
        BuildConfig::ResetForTesting();
        ASSERT_TRUE(ServicesInitializator::Failure());
        EXPECT_EQ(ServicesInitializator::Failure()->Step, "InitAdsService");
        EXPECT_NE(
            ServicesInitializator::Failure()->Reason.find(std::string(c.says) + " missing in Build Config."),
            std::string::npos)
            << ServicesInitializator::Failure()->Reason;
    }
}

// Games run one after another in one process (as the benchmarks and these tests do) each keep the
// activated remote values in their own data folder: the second game neither reads the first one's
// values nor writes into the first one's folder, which was removed when that game ended.
TEST(ServicesInitializator, EachGameKeepsItsActivatedRemoteValuesInItsOwnDataFolder) {
    auto& backend = engine::backend::RemoteConfigBackend::DefaultInstance();
    // A missing file gives an empty string, the same as an empty one. A check that some text is
    // absent therefore needs a separate check that the file exists.
    auto readKept = [](const fs::path& dir) {
        std::ifstream in(dir / engine::backend::RemoteConfigBackend::kActiveValuesFile);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    fs::path first;
    {
        startup_test::StartupHarness harness;
        // The path is copied because it is still needed after the harness, and the folder with it,
        // are gone.
        first = harness.Dir();
        backend.SetRemoteValuesForTesting(std::map<std::string, std::string>{{"kept_by_first", "1"}});
        RunInitializer(harness.Engine());
        // Withdrawn before the second game starts, so the value could reach that game only through
        // something kept from the first.
        backend.SetRemoteValuesForTesting(std::nullopt);
        ASSERT_TRUE(ServicesInitializator::IsDone());
        EXPECT_NE(readKept(first).find("kept_by_first"), std::string::npos) << readKept(first);
    }
    // The last check of the test means something only if the folder is really gone at this point.
    ASSERT_FALSE(fs::exists(first));
    {
        startup_test::StartupHarness harness;
        // Asked before the second start-up runs: the first game's value must already be out of
        // memory and not merely replaced by a later fetch.
        EXPECT_EQ(backend.GetValue("kept_by_first").Source, engine::backend::ValueSource::StaticValue);
        RunInitializer(harness.Engine());
        ASSERT_TRUE(ServicesInitializator::IsDone());
        // Needed for the next check, which would also pass if the file had never been written.
        EXPECT_TRUE(fs::exists(harness.Dir() / engine::backend::RemoteConfigBackend::kActiveValuesFile));
        EXPECT_EQ(readKept(harness.Dir()).find("kept_by_first"), std::string::npos)
            << readKept(harness.Dir());
        // Asked again after the start, since loading kept values from disk is another way for the
        // old one to come back.
        EXPECT_EQ(backend.GetValue("kept_by_first").Source, engine::backend::ValueSource::StaticValue);
    }
    EXPECT_FALSE(fs::exists(first)) << "the first game's folder was made again after it ended";
}
