// The pet-shop map in the whole game, headless, from the real boot and scene builders: the
// first run, lives, the completion of the first shop and the travel to the second, and what the
// save holds. The test player taps as a player does.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../qa/AutoPlayHarness.h"
#include "BuildPaths.h"
#include "content/BundleResources.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/bundles/BundlePack.h"
#include "engine/core/Digest.h"
#include "engine/core/Folders.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "idle/events/IdleEvents.h"
#include "idle/petshop/IPetShopLoader.h"
#include "idle/petshop/PetShopData.h"
#include "idle/petshop/PetShopManager.h"
#include "idle/save/IdleSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "services/dlc/DLCRecords.h"
#include "ui/framework/screens/ILoadingScreen.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/UISystem.h"

namespace {

namespace fs = std::filesystem;
using autoplay_test::AutoPlayRun;
using Voredude::QA::AutoPlayMode;

constexpr int kFramesPerLevel = 60 * 60 * 6;

Voredude::SaveService::SaveData* Save() {
    auto* service = ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>();
    return service ? service->SaveData() : nullptr;
}

int Column(const fs::path& file, const std::string& sql) {
    auto rows = boot_test::Rows(file, sql);
    return rows.empty() || rows[0].empty() || rows[0][0].empty() ? -1 : std::stoi(rows[0][0]);
}
std::string Text(const fs::path& file, const std::string& sql) {
    auto rows = boot_test::Rows(file, sql);
    return rows.empty() || rows[0].empty() ? std::string() : rows[0][0];
}

// The columns of a table as the sqlite3 command-line client lists them.
std::vector<std::string> ClientColumns(const fs::path& file, const std::string& table) {
    std::string command = "sqlite3 -readonly '" + file.string() + "' \"SELECT name FROM pragma_table_info('" +
                          table + "')\" 2>&1";
    std::vector<std::string> columns;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return columns;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string name(line);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
        columns.push_back(name);
    }
    ::pclose(pipe);
    return columns;
}

// Times of the events that mark the first run, in game seconds.
struct FirstRunClock {
    double loaded = -1, begun = -1;
    Voredude::IEventManager* bus = nullptr;
    void Attach() {
        auto* now = ServiceLocator::GameServices::GetService<Voredude::IEventManager>();
        if (!now || now == bus) return;
        bus = now;
        bus->AddEventListener<Voredude::Idle::Events::PetShopLoadedEvent>(this, &FirstRunClock::Loaded);
        bus->AddEventListener<Voredude::Gameplay::Events::LevelBeginEvent>(this, &FirstRunClock::Begun);
    }
    void Detach() {
        if (bus != ServiceLocator::GameServices::GetService<Voredude::IEventManager>() || !bus) return;
        bus->RemoveEventListener<Voredude::Idle::Events::PetShopLoadedEvent>(this, &FirstRunClock::Loaded);
        bus->RemoveEventListener<Voredude::Gameplay::Events::LevelBeginEvent>(this, &FirstRunClock::Begun);
        bus = nullptr;
    }
    void Loaded(Voredude::Idle::Events::PetShopLoadedEvent*) { loaded = engine::Engine::Current()->Time(); }
    void Begun(Voredude::Gameplay::Events::LevelBeginEvent*) {
        if (begun < 0) begun = engine::Engine::Current()->Time();
    }
};

// A remote tuning file in which every level of the first shop is its easy first level.
fs::path EasyFirstShop(const fs::path& folder) {
    std::ifstream in(std::string(PETSHOP_SOURCE_DATA_DIR) + "/resources/RemoteConfig/Shop_001.json");
    auto defaults = nlohmann::json::parse(in);
    nlohmann::json levels = nlohmann::json::array();
    for (int i = 0; i < 12; ++i) levels.push_back(defaults["Shop_001_Levels"][0]);
    const fs::path file = folder / "easy-tuning.json";
    std::ofstream(file) << nlohmann::json{{"Shop_001_Levels", levels}}.dump();
    return file;
}

struct ScopedEnv {
    std::string name;
    ScopedEnv(std::string n, const std::string& value) : name(std::move(n)) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    ~ScopedEnv() { ::unsetenv(name.c_str()); }
};

}  // namespace

TEST(Map, AFreshBootEntersMainSetsTheMapUpInOrderAndBeginsTheFirstLevelAfterASecond) {
    AutoPlayRun run;
    FirstRunClock clock;
    run.Start(AutoPlayMode::Idle);
    ASSERT_TRUE(run.RunUntil(
        [&] {
            clock.Attach();
            return run.Levels().Begun() > 0;
        },
        3000));
    clock.Detach();
    EXPECT_TRUE(run.Log().Contains("[StartupManager] Game scene 'Main' is active"));
    EXPECT_TRUE(
        run.Log().Contains("[IdleSystem] The map is set up: LivesManager, PetShopManager, LevelManager, "
                           "IdleTutorialManager, RescueCutscenesManager, RescuedPetManager, "
                           "IdlePlayerManager, UIManager, IdleAudioManager, Load "
                           "pet_shop_001, IdleNotifications"));
    EXPECT_EQ(run.Levels().PetShopKey(), "pet_shop_001");
    EXPECT_EQ(run.Levels().LevelIndex(), 0);
    // One second of game time after the shop loaded, with no level-start screen and no map
    // interface in between.
    ASSERT_GE(clock.loaded, 0);
    EXPECT_GE(clock.begun - clock.loaded, 1.0 - 1e-6);
    EXPECT_LT(clock.begun - clock.loaded, 1.2);
    EXPECT_EQ(run.Player()->LastButton(), "InitialScreen/PlayButton");
    auto* engine = engine::Engine::Current();
    bool hudShown = false;
    for (auto* scene : engine->Scenes().LoadedScenes())
        if (auto* content = scene->Find("IdleScreen/Content"))
            hudShown = hudShown || content->ActiveInHierarchy();
    EXPECT_FALSE(hudShown);
    run.RunFrames(30);
    const auto save = run.SaveFile();
    // The idle module as the defaults give it: no name given yet (the texts say "Boss").
    EXPECT_EQ(Text(save, "SELECT PlayerName FROM IdleSaveDao"), "PlayerName");
    EXPECT_EQ(Text(save, "SELECT ActivePetShop FROM IdleSaveDao"), "pet_shop_001");
    EXPECT_EQ(Column(save, "SELECT Lives FROM IdleSaveDao"), 5);
    EXPECT_EQ(Column(save, "SELECT PreviousLives FROM IdleSaveDao"), 5);
    EXPECT_EQ(Column(save, "SELECT HasPendingSceneEndReward FROM IdleSaveDao"), 0);
    EXPECT_EQ(Column(save, "SELECT COUNT(*) FROM IdleSaveDao"), 1);
    // The first session ever: one day, one session.
    EXPECT_EQ(Column(save, "SELECT PlayedDays FROM UserSaveDao"), 1);
    EXPECT_EQ(Column(save, "SELECT CumulativeSessions FROM UserSaveDao"), 1);
    EXPECT_EQ(Column(save, "SELECT DailyPlayedTime FROM UserSaveDao"), 0);
    // The command-line client sees both tables with their columns, in order.
    EXPECT_EQ(
        ClientColumns(save, "IdleSaveDao"),
        (std::vector<std::string>{"PlayerName", "ActivePetShop", "Lives", "PreviousLives",
                                  "LivesReferenceTime", "LastShutOffTime", "HasPendingSceneEndReward"}));
    EXPECT_EQ(ClientColumns(save, "UserSaveDao"),
              (std::vector<std::string>{"PlayedDays", "CumulativeSessions", "FirstSessionDate",
                                        "LastSessionDate", "DailyPlayedTime"}));
}

TEST(Map, ALostLevelCostsALifeAndWithoutLivesTheLevelDoesNotStart) {
    auto folder = boot_test::NewDataFolder();
    {
        // The first level is won by a player, and one life is left.
        AutoPlayRun run(folder);
        run.Start(AutoPlayMode::Play);
        ASSERT_TRUE(run.RunIntoTheFirstLevel());
        ASSERT_TRUE(run.RunUntil([&] { return run.Levels().Won() >= 1; }, kFramesPerLevel));
        Save()->GetData<Voredude::Idle::Save::IdleSaveData>()->SetLives(1);
        run.RunFrames(30);
    }
    AutoPlayRun run(folder);
    run.Start(AutoPlayMode::Idle);
    ASSERT_TRUE(run.RunIntoTheFirstLevel(3000));
    ASSERT_TRUE(
        run.RunUntil([&] { return run.Levels().Lost() >= 1 && !AutoPlayRun::IsPlaying(); }, kFramesPerLevel));
    run.RunFrames(30);
    EXPECT_EQ(autoplay_test::ReadLives(run.SaveFile()), 0);
    // Back on the map the play control opens the out-of-lives screen, which the test player
    // leaves: no level begins.
    run.RunFrames(60 * 20);
    EXPECT_EQ(run.Levels().Begun(), 1);
    EXPECT_TRUE(run.Log().Contains("[AutoPlayer] Taps IdleScreen/Content/PlayButton"));
    EXPECT_TRUE(run.Log().Contains("[AutoPlayer] Taps BuyLivesScreen/Panel/CloseButton"));
}

TEST(Map, WinningTheFirstShopsLastLevelUnlocksTheSecondRewardsOnceAndTravelsThere) {
    auto folder = boot_test::NewDataFolder();
    ScopedEnv tuning("PETSHOP_REMOTE_CONFIG", EasyFirstShop(folder).string());
    int coinsBefore = 0;
    int spentOnUpgrades = 0;
    {
        AutoPlayRun run(folder);
        run.Start(AutoPlayMode::Idle);
        ASSERT_TRUE(run.RunIntoTheFirstLevel());
        // Eleven levels of the first shop won; its last one to play.
        auto* shops = Save()->GetData<Voredude::SaveService::PetShopSaveData>();
        shops->SetLevelsCompleted("pet_shop_001", 11, 0, false);
        run.RunFrames(30);
    }
    {
        AutoPlayRun run(folder);
        run.Start(AutoPlayMode::Play);
        ASSERT_TRUE(run.RunIntoTheFirstLevel(3000));
        EXPECT_EQ(run.Levels().LevelIndex(), 11);
        coinsBefore = autoplay_test::ReadProgress(run.SaveFile()).coins;
        // The last level is won, the shop's reward given, and the player travels on.
        ASSERT_TRUE(
            run.RunUntil([&] { return run.Levels().PetShopKey() == "pet_shop_002"; }, 2 * kFramesPerLevel))
            << "won " << run.Levels().Won() << ", lost " << run.Levels().Lost();
        EXPECT_TRUE(run.Log().Contains("[PetShopUnlocked] The completion reward of pet_shop_001 was given"));
        EXPECT_EQ(run.Player()->LastButton(), "PreLevelScreen/Panel/BeginButton");
        EXPECT_TRUE(run.Log().Contains("[AutoPlayer] Taps NewSceneryScreen/Content/Panel/ContinueButton"));
        run.RunFrames(30);
        // The test player buys the upgrades the map suggests when it can: what they cost is
        // counted back below. The shop's reward is paid once.
        spentOnUpgrades = autoplay_test::CoinsSpentOnUpgrades(run.Log());
        EXPECT_EQ(run.Log().Count("credit_delta=500,\n    transaction_source=PetShopCompleted"), 1u);
    }
    const auto save = folder / "SaveData.db";
    EXPECT_EQ(Column(save, "SELECT IsCompleted FROM PetShopDao WHERE PetShopKey = 'pet_shop_001'"), 1);
    EXPECT_EQ(Column(save, "SELECT LevelsCompleted FROM PetShopDao WHERE PetShopKey = 'pet_shop_001'"), 12);
    EXPECT_EQ(Column(save, "SELECT HasPendingSceneEndReward FROM IdleSaveDao"), 0);
    EXPECT_EQ(Text(save, "SELECT ActivePetShop FROM IdleSaveDao"), "pet_shop_002");
    // The first shop's reward (500 coins and 10 gems) on top of what the levels paid.
    EXPECT_EQ(Column(save, "SELECT Amount FROM CurrencyDao WHERE Id = 'gems'"), 10);
    EXPECT_GE(autoplay_test::ReadProgress(save).coins + spentOnUpgrades, coinsBefore + 500);
    // Both shops' progress survives a restart: the map opens on the second shop.
    AutoPlayRun again(folder);
    again.Start(AutoPlayMode::Idle);
    ASSERT_TRUE(again.RunIntoTheFirstLevel(3000));
    EXPECT_EQ(again.Levels().PetShopKey(), "pet_shop_002");
    EXPECT_EQ(autoplay_test::ReadProgress(save).levelsCompleted, 12);
    EXPECT_EQ(Column(save, "SELECT Amount FROM CurrencyDao WHERE Id = 'gems'"), 10) << "given once";
}

// A shop whose set-up fails (here the downloaded second shop lacks its data asset) does not
// leave an empty map: the player is told and the first shop stands in.
TEST(Map, AShopThatCannotBeSetUpIsReplacedByTheFirstWithANotice) {
    auto folder = boot_test::NewDataFolder();
    {
        AutoPlayRun run(folder);
        run.Start(AutoPlayMode::Idle);
        ASSERT_TRUE(run.RunIntoTheFirstLevel());
        auto* shops = Save()->GetData<Voredude::SaveService::PetShopSaveData>();
        shops->SetLevelsCompleted("pet_shop_001", 12, 0, true);
        Save()->GetData<Voredude::Idle::Save::IdleSaveData>()->ChangeActivePetShop("pet_shop_002");
        run.RunFrames(30);
    }
    // The storage serves the second shop without its PetShopData.
    const fs::path copy = boot_test::NewDataFolder() / "shop";
    fs::copy(fs::path(PETSHOP_SOURCE_DATA_DIR) / "Bundles" / "Android" / "pet_shop_002", copy,
             fs::copy_options::recursive);
    fs::remove(copy / "PetShopData.json");
    const auto bytes = engine::BundlePack::Pack(copy);
    const fs::path storage = boot_test::NewDataFolder() / "storage";
    const std::string name = ZizivodiVuruv::DownloadableContent::DLCMetadata::ProcessedName("pet_shop_002");
    const fs::path bundleFile = storage / "petshop/bundles/Android" / name / "1" / name;
    fs::create_directories(bundleFile.parent_path());
    std::ofstream(bundleFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    nlohmann::json entry = {{"dlcName", "pet_shop_002"},
                            {"dlcSize", static_cast<int64_t>(bytes.size())},
                            {"version", 1},
                            {"integrityValue", engine::Sha256Hex(bytes)}};
    nlohmann::json sheet = {
        {"version", "1"},
        {"platform", 0},
        {"groupDatas",
         {{{"groupID", "pet_shop_002"}, {"remoteBundlesMetada", nlohmann::json::array({entry})}}}}};
    std::ofstream(storage / "petshop/DLCVersionDatasheet1Android.json") << sheet.dump();
    ScopedEnv served("PETSHOP_STORAGE_FOLDER", storage.string());
    // The bundles of earlier runs of this process are read again.
    ZizivodiVuruv::AssetBundleSimplified::BundleResources::SetProviderForTesting(nullptr);

    AutoPlayRun run(folder);
    run.Start(AutoPlayMode::Idle);
    ASSERT_TRUE(run.RunIntoTheFirstLevel(6000));
    EXPECT_TRUE(run.Log().Contains("No PetShopData found in bundle 'pet_shop_002'"));
    EXPECT_TRUE(run.Log().Contains("[PetShopManager] Loading pet_shop_001 in place of pet_shop_002"));
    EXPECT_TRUE(run.Log().Contains("[AutoPlayer] Taps CertainScreen/Panel/ConfirmButton"));
    EXPECT_EQ(run.Levels().PetShopKey(), "pet_shop_001");
    ZizivodiVuruv::AssetBundleSimplified::BundleResources::SetProviderForTesting(nullptr);
}

// A shop asked for while another one loads waits for that load: both run, one after the other,
// and the last one asked for stands.
TEST(Map, ALoadAskedForDuringALoadWaitsForIt) {
    auto folder = boot_test::NewDataFolder();
    {
        AutoPlayRun run(folder);
        run.Start(AutoPlayMode::Idle);
        ASSERT_TRUE(run.RunIntoTheFirstLevel());
        Save()->GetData<Voredude::SaveService::PetShopSaveData>()->SetLevelsCompleted("pet_shop_001", 1, 0,
                                                                                      false);
        run.RunFrames(30);
    }
    AutoPlayRun run(folder);
    run.Start(AutoPlayMode::Idle);
    // On the map, before the test player taps Play.
    ASSERT_TRUE(run.RunUntil(
        [] {
            return AutoPlayRun::Map() && AutoPlayRun::Map()->IsStarted() && AutoPlayRun::Map()->ShouldTick();
        },
        3000));
    auto* loader = ServiceLocator::GameServices::GetService<Voredude::Idle::PetShop::IPetShopLoader>();
    ASSERT_NE(loader, nullptr);
    int loaded = 0;
    engine::ScopedConnection counted = loader->OnPetShopLoadFinished().Connect([&] { ++loaded; });
    loader->LoadPetShop("pet_shop_002");
    loader->LoadPetShop("pet_shop_001");
    EXPECT_TRUE(run.Log().Contains("[PetShopManager] Loading pet_shop_001 waits for the load in progress"));
    ASSERT_TRUE(run.RunUntil(
        [&] {
            auto* shop = loader->ActivePetShop();
            return loaded == 2 && shop && shop->PetShopKeyText() == "pet_shop_001" &&
                   !AutoPlayRun::Map()->PetShopManager().IsLoading();
        },
        3000));
    run.RunFrames(2);
    std::string shopScenes;
    for (auto* scene : engine::Engine::Current()->Scenes().LoadedScenes())
        if (scene->Name().rfind("pet_shop_", 0) == 0) shopScenes += scene->Name() + " ";
    EXPECT_EQ(shopScenes, "pet_shop_001 ");
}

// The popups a later start queues for the map (here the affordable upgrade) wait until the
// loading screen has gone, its fade-out included: none opens under it.
TEST(Map, PopupsQueuedAtTheStartWaitUntilTheLoadingScreenHasGone) {
    AutoPlayRun run;
    ASSERT_TRUE(run.StartAfter(
        [] {
            auto* shops = Save()->GetData<Voredude::SaveService::PetShopSaveData>();
            shops->GetData("pet_shop_001");
            shops->SetLevelsCompleted("pet_shop_001", 2, 0, false);
            Save()->GetData<Voredude::Currencies::CurrencySaveData>()->Add(
                Voredude::Currencies::CurrencyProvider::Find("coins"), 500, "test");
        },
        AutoPlayMode::Idle));
    auto* ui = ServiceLocator::GameServices::GetService<Voredude::UI::IUIService>();
    ASSERT_NE(ui, nullptr);
    bool loadingSeen = false, popupSeen = false;
    int unreported = 0;  // frames in which a loading screen shows and the service says none
    std::string under;
    for (int frame = 0; frame < 3000 && !popupSeen; ++frame) {
        run.RunFrames(1);
        // From the game scene on (the title's consent dialog comes before it).
        if (!AutoPlayRun::Map()) continue;
        bool loading = false;
        std::string popup;
        for (const auto& record : ui->History()) {
            if (!record.IsValid()) continue;
            if (dynamic_cast<Voredude::UI::ILoadingScreen*>(record.Screen))
                loading = true;
            else if (!record.IsPersistent)
                popup = Voredude::UI::DescribeScreen(record.Screen);
        }
        loadingSeen = loadingSeen || loading;
        if (loading && !popup.empty() && under.empty()) under = popup;
        popupSeen = !loading && !popup.empty();
        if (loading && !ui->IsLoadingScreen()) ++unreported;
    }
    EXPECT_TRUE(loadingSeen);
    EXPECT_EQ(unreported, 0);
    EXPECT_EQ(under, "") << "opened under the loading screen";
    EXPECT_TRUE(popupSeen) << "the queued popup opens once the loading screen has gone";
}
