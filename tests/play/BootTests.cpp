// The boot from launch to the title screen, headless, through the game's own entry point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "BootHarness.h"
#include "content/BundleResources.h"
#include "core/GameServices.h"
#include "economy/credits/Credits.h"
#include "economy/offers/BundleFactory.h"
#include "economy/shop/Shop.h"
#include "economy/shop/bundles/OfferBundles.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Folders.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/Text.h"
#include "idle/IdleSystem.h"
#include "idle/hotel/HotelData.h"
#include "idle/hotel/IHotelService.h"
#include "idle/lives/LivesManager.h"
#include "idle/save/IdleSaveData.h"
#include "persistence/DatabaseProvider.h"
#include "persistence/save/CoreSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveService.h"
#include "qa/AutoPlayHarness.h"
#include "services/consent/TermsScreen.h"
#include "services/consent/UserConsentDao.h"
#include "startup/Game.h"
#include "startup/SaveProblemNotice.h"
#include "startup/ServicesInitializator.h"
#include "startup/StartupFailureView.h"
#include "startup/StartupManager.h"
#include "startup/StartupScenes.h"
#include "ui/framework/screens/ILoadingScreen.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/idle/front/InitialScreen.h"
#include "ui/idle/front/SaveDetectedScreen.h"

namespace {

using boot_test::Launch;
using ServiceLocator::GameServices;
using Voredude::Idle::UI::InitialScreen;
using Voredude::Master::GDPR::TermsScreen;
using Voredude::Master::Startup::StartupManager;
using Voredude::Master::Startup::StartupScenes;
using ZizivodiVuruv::ConsentStatus;

StartupManager* Manager(Launch& launch) {
    auto* object = launch.FindInPersistent("StartupManager");
    return object ? object->GetComponent<StartupManager>() : nullptr;
}

Voredude::UI::IUIService* Screens() {
    return GameServices::GetService<Voredude::UI::IUIService>();
}

// Runs the boot to its end, recording every progress value the loading screen showed.
std::vector<float> BootToTitle(Launch& launch) {
    std::vector<float> shown;
    launch.Start();
    launch.RunUntil([&] {
        if (auto* ui = Screens()) {
            if (auto* loading = ui->GetScreen<Voredude::UI::ILoadingScreen>()) {
                if (shown.empty() || shown.back() != loading->Progress())
                    shown.push_back(loading->Progress());
            }
        }
        auto* manager = Manager(launch);
        return manager && manager->IsSetupDone();
    });
    return shown;
}

void StoreEarlierAnswer(Launch& launch, ConsentStatus status) {
    ZizivodiVuruv::Database::DatabaseProvider earlier("GameData", (launch.Dir() / "GameData.db").string(),
                                                      ZizivodiVuruv::Database::DataMigrationOptions::Ignore,
                                                      false);
    earlier.GetDatabase(false).InsertData(ZizivodiVuruv::UserConsentDao{0, status}).Forget();
    auto rows = earlier.GetDatabase(false).GetTable<ZizivodiVuruv::UserConsentDao>();
    launch.RunUntil([&] { return rows.IsCompleted(); }, 10);
}

// The boot's paths, one launch each.
struct BootPath {
    const char* name;
    std::function<void(Launch&)> before;  // stand-ins and stored data before the launch
    bool reachesTitle;
    bool consentScreen;
    bool quits;
    bool failureMessage;
    bool pressPlay = false;  // then Play, and the game scene must become active
};

void PrintTo(const BootPath& path, std::ostream* os) {
    *os << path.name;
}

// Play from the title screen: the save is compared with the cloud copy (none here), "Main"
// loads additively and becomes active, and the loading screen stays at 0.5 for the game scene.
void PlayIntoTheGame(Launch& launch) {
    ASSERT_NE(GameServices::GetService<Voredude::SaveService::ISaveService>(), nullptr);
    auto* title = Screens()->GetScreen<InitialScreen>();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(engine::ui::ClickNode(*title->Scene(), "InitialScreen/PlayButton"));
    ASSERT_TRUE(launch.RunUntil([&] { return Manager(launch)->IsGameStarted(); }, 300));

    auto& scenes = launch.Engine().Scenes();
    ASSERT_TRUE(scenes.IsLoaded(StartupScenes::Main));
    EXPECT_EQ(scenes.GetActiveScene(), scenes.GetSceneByName(StartupScenes::Main));
    EXPECT_EQ(Screens()->GetScreen<InitialScreen>(), nullptr);
    EXPECT_EQ(Screens()->GetScreen<Voredude::UI::Screens::SaveDetectedScreen>(), nullptr);
    EXPECT_TRUE(launch.Log().Contains("[SaveService] User doesn't have remote save file"));
    // The boot leaves it at half way; the map takes it over while the pet shop loads.
    auto* loading = Screens()->GetScreen<Voredude::UI::ILoadingScreen>();
    ASSERT_NE(loading, nullptr);
    EXPECT_GE(loading->Progress(), 0.5f);
}

class BootPaths : public ::testing::TestWithParam<BootPath> {};

TEST_P(BootPaths, EndWhereThePlayerExpects) {
    const BootPath& path = GetParam();
    Launch launch;
    path.before(launch);
    BootToTitle(launch);
    launch.RunFrames(5);

    auto* manager = Manager(launch);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->IsSetupDone(), path.reachesTitle);
    EXPECT_EQ(launch.Engine().IsQuitting(), path.quits);
    EXPECT_EQ(launch.FindInPersistent(Voredude::Master::Startup::StartupFailureView::ObjectName) != nullptr,
              path.failureMessage);
    if (path.reachesTitle) {
        ASSERT_NE(Screens(), nullptr);
        EXPECT_NE(Screens()->GetScreen<InitialScreen>(), nullptr);
        EXPECT_EQ(Screens()->GetScreen<TermsScreen>() != nullptr, path.consentScreen);
        EXPECT_EQ(Screens()->GetScreen<Voredude::UI::ILoadingScreen>(), nullptr);
        EXPECT_FALSE(launch.Engine().Scenes().IsLoaded(StartupScenes::Boot));
    }
    if (path.pressPlay) PlayIntoTheGame(launch);
}

INSTANTIATE_TEST_SUITE_P(
    Boot, BootPaths,
    ::testing::Values(
        BootPath{"FirstRun", [](Launch&) {}, true, true, false, false},
        BootPath{"ConsentAgreedBefore", [](Launch& l) { StoreEarlierAnswer(l, ConsentStatus::Agreed); }, true,
                 false, false, false},
        BootPath{"ConsentRefusedBefore", [](Launch& l) { StoreEarlierAnswer(l, ConsentStatus::Refused); },
                 true, false, false, false},
        BootPath{"BackendCheckFalse",
                 [](Launch&) {
                     engine::backend::BackendDependencies::SetStatus(
                         engine::backend::DependencyStatus::UnavailableMissing);
                     engine::backend::BackendDependencies::SetStatusAfterFix(
                         engine::backend::DependencyStatus::UnavailableMissing);
                 },
                 false, false, true, false},
        BootPath{"AdSdkNeverReady",
                 [](Launch&) { engine::sdk::AdMediation::Instance().SetInitializationDelayMs(std::nullopt); },
                 true, true, false, false},
        BootPath{"FailingStep",
                 [](Launch& l) {
                     l.Settings().beforeStep = [](std::string_view step) {
                         if (step == "LoadCoreBundles") throw std::runtime_error("bundle folder unreadable");
                     };
                 },
                 false, false, false, true},
        BootPath{"PlayWithNoConflict", [](Launch& l) { StoreEarlierAnswer(l, ConsentStatus::Agreed); }, true,
                 false, false, false, true}),
    [](const ::testing::TestParamInfo<BootPath>& info) { return std::string(info.param.name); });

TEST(Boot, FirstRunLogsTheStepsInOrderAndLeavesBothDatabasesMigrated) {
    Launch launch;
    auto shown = BootToTitle(launch);

    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 1.0f);
    auto entries = launch.Log().Entries();
    std::vector<std::string> steps;
    for (const auto& e : entries) {
        const std::string prefix = "[ServicesInitializator] ";
        if (e.message.rfind(prefix, 0) == 0 && e.message.find(" done") != std::string::npos) {
            steps.push_back(e.message.substr(prefix.size(), e.message.find(" done") - prefix.size()));
        }
    }
    const std::vector<std::string> expected = {"InitDatabaseService",
                                               "InitLogger",
                                               "InitEventManager",
                                               "InitFirebaseServices",
                                               "InitAudioService",
                                               "InitRoduvoLocalizationService",
                                               "InitGDPRService",
                                               "InitAdsService",
                                               "InitExternalNotifications",
                                               "InitInternetConnection",
                                               "InitNativeReviewService",
                                               "InitPetShopAnalyticsService",
                                               "InitLoginService",
                                               "InitInputService",
                                               "LoadCoreBundles",
                                               "InitStorageService",
                                               "InitSaveDatabase",
                                               "InitializeClocksService",
                                               "InitializeSaveService",
                                               "InitLocalizationService",
                                               "InitAdvertisementService",
                                               "InitModularMechanicService",
                                               "InitOfferBundlesServiceAndShop",
                                               "InitSurveysService",
                                               "InitNotificationService"};
    EXPECT_EQ(steps, expected);

    for (const char* file : {"GameData.db", "SaveData.db"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(boot_test::fs::exists(launch.Dir() / file));
        auto tables = boot_test::Tables(launch.Dir() / file);
        EXPECT_TRUE(tables.count("DataMigrationDao"));
        EXPECT_TRUE(tables.count("FirstInstallationDao"));
    }
    // The save writes every module back once it has loaded them: the core row of a fresh save
    // and a table for each module (and the timers' table) are in the file.
    const auto saveFile = launch.Dir() / "SaveData.db";
    auto saveTables = boot_test::Tables(saveFile);
    for (const char* table : {"CoreSaveDao", "PetShopDao", "LocalizationDao", "ClocksDAO"}) {
        EXPECT_TRUE(saveTables.count(table)) << "missing table " << table;
    }
    auto core = boot_test::Rows(saveFile, "SELECT Id, SerializationVersion FROM CoreSaveDao");
    ASSERT_EQ(core.size(), 1u);
    EXPECT_EQ(core[0][0], "");  // fresh: no id until the first change
    EXPECT_EQ(core[0][1], "1.0");
    // Writes go one request a frame per database, behind every module's write-back.
    launch.Engine().RunUntil(
        [&] { return boot_test::Rows(saveFile, "SELECT LocaleCode FROM LocalizationDao").size() == 1; }, 120);
    EXPECT_EQ(boot_test::Rows(saveFile, "SELECT LocaleCode FROM LocalizationDao").size(), 1u);
    EXPECT_FALSE(launch.Engine().Scenes().IsLoaded(StartupScenes::Boot));
}

TEST(Boot, ThePrivacyPolicyWithoutABrowserSaysSo) {
    auto emptyFolder = boot_test::NewDataFolder();  // a PATH on which no program is found
    struct ScopedPath {
        std::string previous = std::getenv("PATH") ? std::getenv("PATH") : "";
        explicit ScopedPath(const std::string& value) { setenv("PATH", value.c_str(), 1); }
        ~ScopedPath() { setenv("PATH", previous.c_str(), 1); }
    } scopedPath(emptyFolder.string());
    {
        Launch launch;
        BootToTitle(launch);
        auto* terms = Screens()->GetScreen<TermsScreen>();
        ASSERT_NE(terms, nullptr);
        ASSERT_TRUE(engine::ui::ClickNode(*terms->Scene(), "TermsScreen/Panel/PrivacyPolicyButton"));
        EXPECT_TRUE(
            launch.Log().Contains(engine::LogLevel::Warning, "No system browser is available to open"));
        EXPECT_NE(Screens()->GetScreen<TermsScreen>(), nullptr);  // the question is still open
    }
}

TEST(Boot, AcceptingStoresTheAnswerAndTheNextLaunchAsksNoMore) {
    auto folder = boot_test::NewDataFolder();
    {
        Launch first(folder);
        BootToTitle(first);
        auto* terms = Screens()->GetScreen<TermsScreen>();
        ASSERT_NE(terms, nullptr);
        ASSERT_TRUE(engine::ui::ClickNode(*terms->Scene(), "TermsScreen/Panel/AcceptButton"));
        first.RunUntil([] { return Screens()->GetScreen<TermsScreen>() == nullptr; }, 60);
        EXPECT_EQ(Screens()->GetScreen<TermsScreen>(), nullptr);
        EXPECT_EQ(engine::sdk::AdMediation::Instance().HasUserConsent(), std::optional<bool>(true));
        first.RunFrames(5);  // the queued write lands
    }
    Launch second(folder);
    BootToTitle(second);
    ASSERT_TRUE(Manager(second)->IsSetupDone());
    EXPECT_EQ(Screens()->GetScreen<TermsScreen>(), nullptr);
    EXPECT_EQ(engine::sdk::AdMediation::Instance().HasUserConsent(), std::optional<bool>(true));
}

TEST(Boot, TheFailureMessageNamesTheStepAndItsQuitButtonEndsTheGame) {
    Launch launch;
    launch.Settings().beforeStep = [](std::string_view step) {
        if (step == "InitSaveDatabase") throw std::runtime_error("no space left");
    };
    BootToTitle(launch);
    launch.RunFrames(3);
    EXPECT_TRUE(launch.Log().Contains(engine::LogLevel::Error, "Step InitSaveDatabase failed"));
    EXPECT_TRUE(launch.Log().Contains("no space left"));
    auto* view = launch.FindInPersistent(Voredude::Master::Startup::StartupFailureView::ObjectName);
    ASSERT_NE(view, nullptr);
    // The player reads the step and the cause, not only the step's name.
    auto* detail = view->Find("Panel/Detail");
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->GetComponent<engine::ui::Text>(), nullptr);
    const std::string shown = detail->GetComponent<engine::ui::Text>()->GetText();
    EXPECT_NE(shown.find("InitSaveDatabase"), std::string::npos) << shown;
    EXPECT_NE(shown.find("no space left"), std::string::npos) << shown;
    EXPECT_TRUE(Voredude::Startup::StartFailed());
    ASSERT_TRUE(engine::ui::ClickNode(*view, "Panel/QuitButton"));
    EXPECT_TRUE(launch.RunUntil([&] { return launch.Engine().IsQuitting(); }, 30));
}

}  // namespace

namespace {

using Voredude::SaveService::CoreSaveData;
using Voredude::SaveService::ISaveService;
using Voredude::SaveService::PetShopSaveData;
using Voredude::UI::Screens::SaveDetectedScreen;

// Points the game's cloud storage at a shared folder for as long as it lives.
struct CloudFolderSetting {
    explicit CloudFolderSetting(const boot_test::fs::path& folder) {
        setenv("PETSHOP_CLOUD_FOLDER", folder.string().c_str(), 1);
    }
    ~CloudFolderSetting() { unsetenv("PETSHOP_CLOUD_FOLDER"); }
};

ISaveService* Save() {
    return GameServices::GetService<ISaveService>();
}

// Plays the default pet shop up to the given number of completed levels.
void PlayLevels(int completed) {
    auto* petShops = Save()->SaveData()->GetData<PetShopSaveData>();
    petShops->GetData(PetShopSaveData::DefaultPetShopKey);
    petShops->SetLevelsCompleted(PetShopSaveData::DefaultPetShopKey, completed, 0, false);
}

std::string CoreId() {
    return Save()->SaveData()->GetData<CoreSaveData>()->Id();
}

void PressPlay(Launch& launch) {
    auto* title = Screens()->GetScreen<InitialScreen>();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(engine::ui::ClickNode(*title->Scene(), "InitialScreen/PlayButton"));
    launch.RunFrames(1);
}

enum class Pick { DeviceSave, CloudSave };

void PrintTo(Pick pick, std::ostream* os) {
    *os << (pick == Pick::DeviceSave ? "DeviceSave" : "CloudSave");
}

class PlayWithASaveConflict : public ::testing::TestWithParam<Pick> {};

// Two installations share one cloud folder and both were played: the second one's Play opens the
// save-choice screen before the game scene, and the pick is applied before "Main" loads.
TEST_P(PlayWithASaveConflict, OpensTheSaveChoiceAndAppliesThePick) {
    const auto cloud = boot_test::NewDataFolder();
    CloudFolderSetting setting(cloud);
    const auto cloudFile = cloud / "user" / "local-player" / "SaveData.db";
    std::string otherDeviceId;
    {
        Launch other;
        StoreEarlierAnswer(other, ConsentStatus::Agreed);
        BootToTitle(other);
        PlayLevels(7);
        PressPlay(other);
        ASSERT_TRUE(other.RunUntil([&] { return Manager(other)->IsGameStarted(); }, 300));
        // No cloud copy yet: the device save is kept and uploaded.
        ASSERT_TRUE(other.RunUntil([&] { return boot_test::fs::exists(cloudFile); }, 600));
        otherDeviceId = CoreId();
        other.RunFrames(10);
    }

    Launch launch;
    StoreEarlierAnswer(launch, ConsentStatus::Agreed);
    BootToTitle(launch);
    PlayLevels(3);
    launch.RunFrames(10);
    const std::string deviceId = CoreId();
    ASSERT_NE(deviceId, otherDeviceId);
    PressPlay(launch);
    ASSERT_TRUE(launch.RunUntil([] { return Screens()->GetScreen<SaveDetectedScreen>() != nullptr; }, 300));
    auto* choice = Screens()->GetScreen<SaveDetectedScreen>();
    launch.RunFrames(3);
    // The game scene waits for the choice.
    EXPECT_FALSE(launch.Engine().Scenes().IsLoaded(StartupScenes::Main));
    // Each card shows the level its save has reached, its wallet and when it was saved.
    ASSERT_NE(choice->_deviceSaveCard, nullptr);
    EXPECT_EQ(choice->_deviceSaveCard->_levelsPlayedText->GetText(), "4");
    EXPECT_EQ(choice->_cloudSaveCard->_levelsPlayedText->GetText(), "8");
    EXPECT_EQ(choice->_deviceSaveCard->_lastSaveText->GetText().size(),
              std::string("03/07/25 14:05:09").size());
    EXPECT_FALSE(choice->_cloudSaveCard->_coinsText->GetText().empty());
    // A picture of the choice, when PETSHOP_SCENE_IMAGES names a folder ("save-choice.png").
    if (const char* images = std::getenv("PETSHOP_SCENE_IMAGES"); images && *images) {
        engine::EmojiSprites::RegisterAll();
        engine::OffscreenRenderer renderer;
        engine::RenderSystem::DrawFrame(renderer);
        EXPECT_TRUE(renderer.SavePng((boot_test::fs::path(images) / "save-choice.png").string()));
    }

    const bool takeCloud = GetParam() == Pick::CloudSave;
    ASSERT_TRUE(
        engine::ui::ClickNode(*choice->Scene(), takeCloud ? "SaveDetectedScreen/Panel/CloudConfirmButton"
                                                          : "SaveDetectedScreen/Panel/DeviceConfirmButton"));
    ASSERT_TRUE(launch.RunUntil([&] { return Manager(launch)->IsGameStarted(); }, 600));
    EXPECT_EQ(Screens()->GetScreen<SaveDetectedScreen>(), nullptr);
    EXPECT_EQ(launch.Engine().Scenes().GetActiveScene(),
              launch.Engine().Scenes().GetSceneByName(StartupScenes::Main));

    // The picked save is the one in play and in the device's file. (The game scene begins a
    // level at once, which may save again under a new id: the progress tells the saves apart.)
    auto* petShops = Save()->SaveData()->GetData<PetShopSaveData>();
    EXPECT_EQ(petShops->GetData(PetShopSaveData::DefaultPetShopKey).LevelsCompleted, takeCloud ? 7 : 3);
    // The writes queued by the level's begin run one per frame: the file catches up with memory.
    EXPECT_TRUE(launch.RunUntil(
        [&] {
            auto core = boot_test::Rows(launch.Dir() / "SaveData.db", "SELECT Id FROM CoreSaveDao");
            return core.size() == 1u && core[0][0] == CoreId();
        },
        300));
    if (!takeCloud) {
        // Keeping the device save sends it to the cloud.
        ASSERT_TRUE(launch.RunUntil(
            [&] {
                return boot_test::Rows(cloudFile, "SELECT Id FROM CoreSaveDao") ==
                       std::vector<std::vector<std::string>>{{deviceId}};
            },
            600));
    }
}

// The offers' bundle and the shop's named credit, as the game holds them in memory.
std::shared_ptr<ZizivodiVuruv::Shop::OfferBundles::IBundle> Bundle(const char* id) {
    auto* shop = GameServices::GetService<ZizivodiVuruv::Shop::IShop>();
    std::shared_ptr<ZizivodiVuruv::Shop::OfferBundles::IBundle> bundle;
    if (!shop || !shop->TryGetBuyableById(id, bundle)) ADD_FAILURE() << "no bundle " << id;
    return bundle;
}
ZizivodiVuruv::ICredits& Credits() {
    auto* credits =
        dynamic_cast<ZizivodiVuruv::ICredits*>(GameServices::GetService<ZizivodiVuruv::Shop::IShop>());
    if (!credits) throw std::runtime_error("no credits");
    return *credits;
}
constexpr const char* kTokens = "shop_tokens";
// The same as a save file holds them ("none" without a row).
std::string BoughtFlag(const boot_test::fs::path& file, const char* id) {
    const auto rows = boot_test::Rows(
        file, std::string("SELECT WasPreviouslyPurchased FROM OfferBundleDao WHERE BundleId = '") + id + "'");
    return rows.empty() ? "none" : rows[0][0];
}
double Tokens(const boot_test::fs::path& file) {
    const auto rows = boot_test::Rows(
        file, std::string("SELECT CreditValue FROM CreditsDAO WHERE CreditId = '") + kTokens + "'");
    return rows.empty() ? -1 : std::stod(rows[0][0]);
}

// Taking the cloud save over replaces the whole save file, and with it every copy of it the game
// holds in memory: the lives, the offers' bundle rows (a bundle bought on the other device) and
// the named credits are the cloud's once the game plays, and their next writes bring none of the device's
// old rows back into the file.
TEST(Boot, ATakenOverCloudSavesOffersAndCreditsAreTheOnesInPlayAndStayInTheFile) {
    using Voredude::Idle::Bundles::BundleIds;
    const auto cloud = boot_test::NewDataFolder();
    CloudFolderSetting setting(cloud);
    const auto cloudFile = cloud / "user" / "local-player" / "SaveData.db";
    {
        // The other device bought the welcome-back bundle and holds 5 tokens.
        Launch other;
        StoreEarlierAnswer(other, ConsentStatus::Agreed);
        BootToTitle(other);
        PlayLevels(7);
        Save()->SaveData()->GetData<Voredude::Idle::Save::IdleSaveData>()->SetLives(2);
        Bundle(BundleIds::WelcomeBack)->SetWasPreviouslyPurchased();
        Credits().AddCredits(std::map<std::string, double>{{kTokens, 5}}, "test");
        PressPlay(other);
        ASSERT_TRUE(other.RunUntil([&] { return Manager(other)->IsGameStarted(); }, 300));
        ASSERT_TRUE(other.RunUntil(
            [&] {
                return boot_test::fs::exists(cloudFile) &&
                       BoughtFlag(cloudFile, BundleIds::WelcomeBack) == "1" && Tokens(cloudFile) == 5;
            },
            900));
        other.RunFrames(10);
    }

    // This device never bought it and holds 2 tokens; the player takes the cloud save.
    Launch launch;
    StoreEarlierAnswer(launch, ConsentStatus::Agreed);
    BootToTitle(launch);
    PlayLevels(3);
    Credits().AddCredits(std::map<std::string, double>{{kTokens, 2}}, "test");
    launch.RunFrames(10);
    const auto file = launch.Dir() / "SaveData.db";
    ASSERT_EQ(BoughtFlag(file, BundleIds::WelcomeBack), "0");
    ASSERT_EQ(Tokens(file), 2);
    PressPlay(launch);
    ASSERT_TRUE(launch.RunUntil([] { return Screens()->GetScreen<SaveDetectedScreen>() != nullptr; }, 300));
    auto* choice = Screens()->GetScreen<SaveDetectedScreen>();
    launch.RunFrames(3);
    ASSERT_TRUE(engine::ui::ClickNode(*choice->Scene(), "SaveDetectedScreen/Panel/CloudConfirmButton"));
    ASSERT_TRUE(launch.RunUntil([&] { return Manager(launch)->IsGameStarted(); }, 600));
    EXPECT_EQ(Save()
                  ->SaveData()
                  ->GetData<PetShopSaveData>()
                  ->GetData(PetShopSaveData::DefaultPetShopKey)
                  .LevelsCompleted,
              7);

    // In play: the cloud's lives on the map (whose managers are made after the take-over), its
    // bundle and its credit.
    ASSERT_TRUE(launch.RunUntil([] { return Voredude::Idle::IdleSystem::Current() != nullptr; }, 600));
    EXPECT_EQ(Voredude::Idle::IdleSystem::Current()->LivesManager().Lives(), 2);
    EXPECT_TRUE(Bundle(BundleIds::WelcomeBack)->WasPreviouslyPurchased()) << "bought on the other device";
    EXPECT_EQ(Credits().GetCreditValue(kTokens), 5);
    // Another bundle's change and a credit's change write their tables again.
    Bundle(BundleIds::Milestone)->ForgetWasPreviouslyPurchased();
    Credits().AddCredits(std::map<std::string, double>{{kTokens, 1}}, "test");
    launch.RunUntil(
        [&] { return !dynamic_cast<Voredude::SaveService::SaveService*>(Save())->HasUnsavedChanges(); }, 300);
    launch.RunFrames(10);
    EXPECT_EQ(BoughtFlag(file, BundleIds::WelcomeBack), "1") << "the device's old row came back";
    EXPECT_EQ(Tokens(file), 6);
}

INSTANTIATE_TEST_SUITE_P(Boot, PlayWithASaveConflict, ::testing::Values(Pick::DeviceSave, Pick::CloudSave),
                         [](const ::testing::TestParamInfo<Pick>& info) {
                             return std::string(info.param == Pick::DeviceSave ? "DeviceSave" : "CloudSave");
                         });

}  // namespace

TEST(Boot, APlayerWhoseProgressCannotBeSavedIsToldUntilSavingWorksAgain) {
    Launch launch;
    launch.Start();
    ASSERT_TRUE(launch.RunUntil([] { return Voredude::Master::Base::ServicesInitializator::IsDone(); }));
    auto* save = GameServices::GetService<Voredude::SaveService::ISaveService>();
    ASSERT_NE(save, nullptr);
    auto* shops = save->SaveData()->GetData<Voredude::SaveService::PetShopSaveData>();
    shops->GetData("pet_shop_001");
    using Notice = Voredude::Master::Startup::SaveProblemNotice;
    {
        engine::ScopedFileWriteFault full(engine::Folders::PersistentDataPath(), ENOSPC);
        shops->SetLevelsCompleted("pet_shop_001", 2, 0, false);
        ASSERT_TRUE(launch.RunUntil([] { return !Notice::Current().empty(); }, 60));
        EXPECT_EQ(Notice::Current(), Voredude::SaveService::SaveService::SavingFailingMessage);
    }
    shops->SetLevelsCompleted("pet_shop_001", 3, 0, false);
    // Cleared once saving has worked for a quiet while, so a disk on the edge does not flap it.
    ASSERT_TRUE(
        launch.RunUntil([] { return Notice::Current().empty(); },
                        static_cast<int>(Voredude::SaveService::SaveService::NoticeQuietSeconds * 60) + 120));
    launch.RunFrames(5);
    const auto rows =
        boot_test::Rows(engine::Folders::PersistentDataPath() / "SaveData.db",
                        "SELECT LevelsCompleted FROM PetShopDao WHERE PetShopKey = 'pet_shop_001'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "3");
}

// Two games one after the other in one process (as the play tests run them): the designer data the
// first game read, and changed while it played (its hotel's places hold their guests and treat
// timers), goes with it; the second game reads its own from the bundles.
TEST(Boot, ASecondGameInTheProcessReadsItsDataAfreshNotTheFirstGamesCopies) {
    using Voredude::Idle::Hotel::HotelDataSet;
    using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
    auto hotelService = [] {
        return ServiceLocator::GameServices::GetService<Voredude::Idle::Hotel::IHotelService>();
    };
    std::weak_ptr<HotelDataSet> firstGames;
    for (int game = 0; game < 2; ++game) {
        autoplay_test::AutoPlayRun run(boot_test::NewDataFolder());
        run.Start(Voredude::QA::AutoPlayMode::Idle);
        ASSERT_TRUE(run.RunUntil([&] { return hotelService() && hotelService()->DataSet(); }, 3000))
            << "game " << game;
        auto hotel = BundleResources::LoadAsset<HotelDataSet>("pet_shop_001", HotelDataSet::AssetName);
        ASSERT_EQ(hotel.get(), hotelService()->DataSet()) << "game " << game;
        if (game == 0)
            firstGames = hotel;
        else
            EXPECT_NE(hotel.get(), firstGames.lock().get()) << "the second game was handed the first one's";
    }
    EXPECT_TRUE(firstGames.expired()) << "the first game's data outlives it";
}
