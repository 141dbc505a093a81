// The test player in the real executable: two runs with one seed end with one save, and a game
// killed again and again while it plays keeps a save that is whole, boots, and never loses what
// it had committed. Every run points the connectivity probe at a closed loopback port.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../GameProcess.h"
#include "AutoPlayHarness.h"
#include "BuildPaths.h"
#include "core/GameServices.h"
#include "idle/save/IdleSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"

namespace {

namespace fs = std::filesystem;
using autoplay_test::ReadProgress;
using game_process::ReadFile;
using game_process::Spawn;
using game_process::Wait;

std::string IntegrityOf(const fs::path& file) {
    auto rows = boot_test::Rows(file, "PRAGMA integrity_check");
    return rows.empty() || rows[0].empty() ? "(no answer)" : rows[0][0];
}

// Every table of the save with its rows, leaving out what differs between any two runs: the
// save's id and time, and the wall-clock times of the records.
std::map<std::string, std::vector<std::vector<std::string>>> Content(const fs::path& saveFile) {
    std::map<std::string, std::vector<std::vector<std::string>>> content;
    for (const auto& table : boot_test::Tables(saveFile)) {
        // The table's column names (bound, not written into the text), then the rows of the kept
        // columns in key order.
        std::vector<std::string> kept;
        sqlite3* db = nullptr;
        sqlite3_open_v2(saveFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1)", -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const bool saveStamp = table == "CoreSaveDao" && (name == "Id" || name == "SaveTimeUtc");
            if (!saveStamp && name.find("Time") == std::string::npos &&
                name.find("Date") == std::string::npos && name.find("Utc") == std::string::npos &&
                name.find("Ticks") == std::string::npos)
                kept.push_back("\"" + name + "\"");
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        if (kept.empty()) continue;
        std::string columns;
        for (const auto& k : kept) columns += (columns.empty() ? "" : ", ") + k;
        content[table] =
            boot_test::Rows(saveFile, "SELECT " + columns + " FROM \"" + table + "\" ORDER BY 1");
    }
    return content;
}

// Width and height of a PNG file, from its header; zeros when it is none.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[1] != 'P' || header[12] != 'I')
        return {0, 0};
    auto word = [&](int at) {
        return uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 | uint32_t{header[at + 2]} << 8 |
               uint32_t{header[at + 3]};
    };
    return {word(16), word(20)};
}

fs::path Folder(const std::string& name) {
    auto dir = persistence_test::MakeTempFolder("petshop-autoplay-" + name);
    return dir;
}

}  // namespace

TEST(AutoPlayProcess, TwoRunsWithTheSameSeedEndWithTheSameSave) {
    const std::vector<fs::path> dirs{Folder("seed-a"), Folder("seed-b")};
    std::vector<std::map<std::string, std::vector<std::vector<std::string>>>> saves;
    for (const auto& dir : dirs) {
        pid_t pid = Spawn(
            {"--headless", "--autoplay", "--frames", "12000", "--data-dir", dir.string(), "--seed", "42"},
            dir / "run.log");
        ASSERT_EQ(Wait(pid), 0) << ReadFile(dir / "run.log");
        saves.push_back(Content(dir / "SaveData.db"));
    }
    ASSERT_FALSE(saves[0].empty());
    EXPECT_TRUE(saves[0].count("PetShopDao"));
    EXPECT_EQ(saves[0], saves[1]);
    for (const auto& dir : dirs) fs::remove_all(dir);
}

// The whole first shop from a fresh save, played only by taps, then the travel and the second
// shop's first level: levels, the gifts of the progress bar, the daily bonus of the next day
// (the test player's clock follows the game's time, so a day begins during the play), the
// upgrades the map suggests bought and their deliveries received, and the hotel's guest checked
// in, given its treats and checked out. Two runs with one seed (side by side) end with the same
// save.
TEST(AutoPlayProcess, PlaysTheFirstShopThroughIntoTheSecondAndTwoRunsWithOneSeedEndTheSame) {
    const std::vector<fs::path> dirs{Folder("shop-a"), Folder("shop-b")};
    std::vector<pid_t> runs;
    for (const auto& dir : dirs)
        runs.push_back(Spawn(
            {"--headless", "--autoplay", "--frames", "160000", "--data-dir", dir.string(), "--seed", "1"},
            dir / "run.log"));
    for (size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(Wait(runs[i]), 0) << ReadFile(dirs[i] / "run.log");
    const fs::path save = dirs[0] / "SaveData.db";
    const std::string log = ReadFile(dirs[0] / "run.log");
    auto number = [&](const std::string& sql) {
        auto rows = boot_test::Rows(save, sql);
        return rows.empty() || rows[0].empty() || rows[0][0].empty() ? -1 : std::stoi(rows[0][0]);
    };
    auto tapped = [&](const std::string& what) {
        return log.find("[AutoPlayer] Taps " + what) != std::string::npos;
    };
    // The first shop completed, the second one active with its first level won.
    EXPECT_EQ(number("SELECT LevelsCompleted FROM PetShopDao WHERE PetShopKey = 'pet_shop_001'"), 12);
    EXPECT_EQ(number("SELECT IsCompleted FROM PetShopDao WHERE PetShopKey = 'pet_shop_001'"), 1);
    EXPECT_GE(number("SELECT LevelsCompleted FROM PetShopDao WHERE PetShopKey = 'pet_shop_002'"), 1);
    EXPECT_EQ(boot_test::Rows(save, "SELECT ActivePetShop FROM IdleSaveDao").at(0).at(0), "pet_shop_002");
    EXPECT_GT(number("SELECT Amount FROM CurrencyDao WHERE Id = 'coins'"), 0);
    // Upgrades bought and delivered: a station of the first shop above its base level.
    EXPECT_TRUE(tapped("UpgradeScreen/Panel/InfoPanel/PurchaseButton"));
    EXPECT_TRUE(tapped("DeliveryScreen/Panel/ReceiveButton"));
    EXPECT_GE(number("SELECT MAX(Level) FROM WorkstationDao WHERE PetShopKey = 'pet_shop_001'"), 1);
    // The hotel's guests came and one went: checked in, checked out.

    EXPECT_TRUE(tapped("the hotel guest whose stay is over (check-out)"));
    EXPECT_NE(log.find("transaction_source=HotelCheckoutPayment"), std::string::npos);
    // Fewer stays in the save than check-ins made: one at least was checked out and its row went.
    // (The first client is checked in by the hotel's map tutorial's highlight, later ones by
    // the player's own taps.)
    size_t checkIns = 0;
    for (const char* checkIn :
         {"Taps the hotel client at the desk (check-in)", "Taps the highlight (TapClient)"})
        for (auto at = log.find(checkIn); at != std::string::npos; at = log.find(checkIn, at + 1)) ++checkIns;
    EXPECT_GE(checkIns, 1u);
    EXPECT_LT(number("SELECT COUNT(*) FROM HotelDao"), static_cast<int>(checkIns));
    // The gifts were opened and received: none waits.
    EXPECT_TRUE(tapped("GiftScreen/OpenedGift/ReceiveGiftButton"));
    EXPECT_EQ(number("SELECT COUNT(*) FROM RewardSaveDao"), 0);
    // The next day's login bonus was claimed.
    EXPECT_GE(number("SELECT CurrentBonusDay FROM DailyLoginDao"), 1);
    EXPECT_EQ(Content(save), Content(dirs[1] / "SaveData.db"));
    for (const auto& dir : dirs) fs::remove_all(dir);
}

namespace {

// What a save holds that a kill must never take back: the progress of each shop, the level each
// station has bought (delivered or on its way), the login bonus's day, counters that only grow,
// and the coins together with what the bought levels cost (the test player spends coins only on
// upgrades; second chances are paid in gems).
struct Committed {
    std::map<std::string, int> levelsCompleted;
    std::map<std::string, int> stationBought;  // "shop/station"
    std::map<std::string, int> counters;       // achievements that only grow
    int bonusDay = 0;
    long long coinsAndUpgrades = 0;
};

// The coins each station's levels cost, from the shops' designer data: "shop/station" -> the
// price of level 1, 2, ...
const std::map<std::string, std::vector<int>>& UpgradePrices() {
    static const std::map<std::string, std::vector<int>> prices = [] {
        std::map<std::string, std::vector<int>> all;
        for (const char* shop : {"pet_shop_001", "pet_shop_002"})
            for (const auto& file : fs::directory_iterator(fs::path(PETSHOP_SOURCE_DATA_DIR) /
                                                           "Bundles/Android" / shop / "workstations")) {
                const auto data = nlohmann::json::parse(ReadFile(file.path()));
                auto& list = all[std::string(shop) + "/" + data.at("id").get<std::string>()];
                for (const auto& level : data.at("levels")) {
                    int coins = 0;
                    for (const auto& cost : level.at("upgradeCost"))
                        if (cost.at("currency") == "coins") coins += cost.at("amount").get<int>();
                    list.push_back(coins);
                }
            }
        return all;
    }();
    return prices;
}

Committed ReadCommitted(const fs::path& save) {
    Committed c;
    for (const auto& row : boot_test::Rows(save, "SELECT PetShopKey, LevelsCompleted FROM PetShopDao"))
        c.levelsCompleted[row.at(0)] = std::stoi(row.at(1));
    for (const auto& row : boot_test::Rows(save, "SELECT PetShopKey, DataSetId, Level FROM WorkstationDao"))
        c.stationBought[row.at(0) + "/" + row.at(1)] = std::stoi(row.at(2));
    for (const auto& row : boot_test::Rows(save, "SELECT PetShopKey, DataSetId, Level FROM UpgradeDao")) {
        auto& bought = c.stationBought[row.at(0) + "/" + row.at(1)];
        bought = std::max(bought, std::stoi(row.at(2)));
    }
    for (const auto& row : boot_test::Rows(save, "SELECT Id, Progress FROM AchievementDao"))
        if (row.at(0) == "win_levels" || row.at(0) == "earn_coins" || row.at(0) == "upgrade_stations")
            c.counters[row.at(0)] = std::stoi(row.at(1));
    for (const auto& row : boot_test::Rows(save, "SELECT CurrentBonusDay FROM DailyLoginDao"))
        c.bonusDay = std::stoi(row.at(0));
    c.coinsAndUpgrades = ReadProgress(save).coins;
    for (const auto& [station, level] : c.stationBought) {
        const auto& prices = UpgradePrices();
        auto it = prices.find(station);
        if (it == prices.end()) continue;
        for (int l = 1; l <= level && l < static_cast<int>(it->second.size()); ++l)
            c.coinsAndUpgrades += it->second[l];
    }
    return c;
}

// Each value of `now` at least the one `before` held.
template <typename Map>
void ExpectNoneWentBack(const Map& before, const Map& now, const std::string& what, int kill) {
    for (const auto& [key, value] : before) {
        auto it = now.find(key);
        EXPECT_TRUE(it != now.end() && it->second >= value)
            << "kill " << kill << ": " << what << " " << key << " went back from " << value << " to "
            << (it == now.end() ? std::string("nothing") : std::to_string(it->second));
    }
}

}  // namespace

// The whole play of the test above, killed thirty times: odd kills fall anywhere in the boot and
// the first frames, even ones once a level has begun, at points spread over the play (every run
// goes on from the save the last one left, on the clock the last one kept). After each kill the
// save is whole and boots, and nothing it held goes back: no level, no bought or delivered
// upgrade, no claimed login bonus, no coin that was not spent on an upgrade; the one new day of
// the play pays its bonus once. A last run without a kill then ends the play as a whole play
// ends: the first shop completed and the second shop's first level won.
TEST(AutoPlayProcess, ThirtyKillsDuringTheWholePlayLeaveAWholeSaveThatBootsAndNeverGoesBackOrPaysTwice) {
    const fs::path dir = Folder("kills");
    const fs::path save = dir / "SaveData.db";
    Committed committed;
    int levelsSeen = 0;
    for (int kill = 0; kill < 30; ++kill) {
        pid_t pid =
            Spawn({"--headless", "--autoplay", "--data-dir", dir.string(), "--seed", std::to_string(kill)},
                  dir / "play.log");
        if (kill % 2 == 0)
            game_process::WaitForLine(dir / "play.log", "[LevelManager] Beginning level", 200, 50);
        game_process::Sleep(100 + (kill * 137) % 700);
        game_process::Kill(pid);

        // A kill before the save was first made leaves none; the boot below makes it.
        if (fs::exists(save)) {
            ASSERT_EQ(IntegrityOf(save), "ok") << "kill " << kill;
            const auto now = ReadCommitted(save);
            ExpectNoneWentBack(committed.levelsCompleted, now.levelsCompleted, "levels of", kill);
            ExpectNoneWentBack(committed.stationBought, now.stationBought, "bought level of", kill);
            ExpectNoneWentBack(committed.counters, now.counters, "counter", kill);
            EXPECT_GE(now.bonusDay, committed.bonusDay) << "kill " << kill;
            EXPECT_LE(now.bonusDay, 1) << "kill " << kill << ": the play's one new day paid twice";
            EXPECT_GE(now.coinsAndUpgrades, committed.coinsAndUpgrades) << "kill " << kill;
            committed = now;
        }
        if (ReadFile(dir / "play.log").find("[LevelManager] Beginning level") != std::string::npos)
            ++levelsSeen;

        // The save boots: the start-up ends normally and nothing was set aside as damaged.
        pid_t boot = Spawn({"--headless", "--frames", "120", "--data-dir", dir.string()}, dir / "boot.log");
        const int bootCode = Wait(boot);
        const std::string bootLog = ReadFile(dir / "boot.log");
        EXPECT_EQ(bootCode, 0) << "kill " << kill << "\n" << bootLog;
        EXPECT_NE(bootLog.find("[StartupManager] Start-up finished"), std::string::npos)
            << "kill " << kill << "\n"
            << bootLog;
        EXPECT_EQ(bootLog.find("damaged"), std::string::npos) << "kill " << kill << "\n" << bootLog;
        EXPECT_TRUE(fs::exists(save)) << "kill " << kill;
    }
    // Half the kills at least came while a level was being played.
    EXPECT_GE(levelsSeen, 15);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    // The rest of the play, uninterrupted.
    pid_t pid =
        Spawn({"--headless", "--autoplay", "--frames", "160000", "--data-dir", dir.string(), "--seed", "1"},
              dir / "play.log");
    ASSERT_EQ(Wait(pid), 0) << ReadFile(dir / "play.log");
    auto end = ReadCommitted(save);
    ExpectNoneWentBack(committed.levelsCompleted, end.levelsCompleted, "levels of", 30);
    EXPECT_EQ(end.levelsCompleted["pet_shop_001"], 12);
    EXPECT_GE(end.levelsCompleted["pet_shop_002"], 1);
    EXPECT_EQ(end.bonusDay, 1);
    fs::remove_all(dir);
}

// The images a maintainer looks at: a busy late level of each shop, played by the test player
// in the real executable and drawn offscreen. A data folder is prepared first, through the
// game's own save, as a player who got that far would have it (the second shop opens once the
// first is completed). With PETSHOP_SCENE_IMAGES set, the images ("autoplay-<shop>.png") and
// the prepared folders ("autoplay-<shop>-save") stay there, so the same command can be run again
// on a copy of a folder; see the README.
TEST(AutoPlayProcess, ScreenshotsOfABusyLevelOfEachShopFromAPreparedSave) {
    struct Case {
        const char* shop;
        int firstShopLevels;  // completed in the first shop
        bool firstShopCompleted;
        int secondShopLevels;
        const char* begins;
    };
    const Case cases[] = {
        {"pet_shop_001", 10, false, 0, "Beginning level 11 of pet_shop_001"},
        {"pet_shop_002", 12, true, 10, "Beginning level 11 of pet_shop_002"},
    };
    const char* kept = std::getenv("PETSHOP_SCENE_IMAGES");
    const fs::path out = kept && *kept ? fs::path(kept) : Folder("images");
    fs::create_directories(out);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shop);
        const fs::path prepared = out / (std::string("autoplay-") + c.shop + "-save");
        fs::remove_all(prepared);
        {
            autoplay_test::AutoPlayRun run(prepared);
            run.Start(Voredude::QA::AutoPlayMode::Idle);
            ASSERT_TRUE(run.RunIntoTheFirstLevel());
            auto* save = ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>();
            auto* shops = save && save->SaveData()
                              ? save->SaveData()->GetData<Voredude::SaveService::PetShopSaveData>()
                              : nullptr;
            ASSERT_NE(shops, nullptr);
            shops->GetData("pet_shop_001");
            shops->GetData("pet_shop_002");
            shops->SetLevelsCompleted("pet_shop_001", c.firstShopLevels, 0, c.firstShopCompleted);
            shops->SetLevelsCompleted("pet_shop_002", c.secondShopLevels, 0, false);
            // The map opens on the shop being played.
            save->SaveData()->GetData<Voredude::Idle::Save::IdleSaveData>()->ChangeActivePetShop(c.shop);
            // The save's queue writes the progress, after whatever the start queued before it.
            run.RunUntil(
                [&] {
                    return ReadProgress(prepared / "SaveData.db", "pet_shop_001").levelsCompleted ==
                               c.firstShopLevels &&
                           ReadProgress(prepared / "SaveData.db", "pet_shop_002").levelsCompleted ==
                               c.secondShopLevels &&
                           boot_test::Rows(prepared / "SaveData.db",
                                           "SELECT ActivePetShop FROM IdleSaveDao") ==
                               std::vector<std::vector<std::string>>{{c.shop}};
                },
                600);
        }
        ASSERT_EQ(ReadProgress(prepared / "SaveData.db", "pet_shop_002").levelsCompleted, c.secondShopLevels);
        // Played on a copy, so the prepared folder stays as it was.
        const fs::path played = Folder(std::string("played-") + c.shop);
        fs::copy(prepared, played, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::remove(played / "petshop.lock");
        const fs::path image = out / (std::string("autoplay-") + c.shop + ".png");
        fs::remove(image);
        pid_t pid = Spawn({"--headless", "--autoplay", "--data-dir", played.string(), "--seed", "1",
                           "--frames", "6000", "--screenshot", image.string()},
                          played / "run.log");
        const std::string log = (Wait(pid), ReadFile(played / "run.log"));
        EXPECT_NE(log.find(c.begins), std::string::npos) << log;
        EXPECT_EQ(PngSize(image), (std::pair<uint32_t, uint32_t>{1080, 1920})) << log;
        fs::remove_all(played);
    }
    if (!(kept && *kept)) fs::remove_all(out);
}

// The completed first shop's reward and the clearing of its pending flag are one write: a game
// killed at any moment of the celebration gives the reward once, never twice and never not at all.
TEST(AutoPlayProcess, AKilledCelebrationGivesTheShopsRewardExactlyOnce) {
    const fs::path dir = Folder("celebration");
    const fs::path save = dir / "SaveData.db";
    {
        autoplay_test::AutoPlayRun run(dir);
        run.Start(Voredude::QA::AutoPlayMode::Idle);
        ASSERT_TRUE(run.RunIntoTheFirstLevel());
        auto* data =
            ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>()->SaveData();
        auto* shops = data->GetData<Voredude::SaveService::PetShopSaveData>();
        shops->SetLevelsCompleted("pet_shop_001", 12, 0, true);
        // The last level was won and the game stopped before the celebration.
        data->GetData<Voredude::Idle::Save::IdleSaveData>()->UpdatePendingSceneEnd(true);
        run.RunFrames(30);
    }
    auto gems = [&] {
        auto rows = boot_test::Rows(save, "SELECT Amount FROM CurrencyDao WHERE Id = 'gems'");
        return rows.empty() ? 0 : std::stoi(rows[0][0]);
    };
    auto pending = [&] {
        return boot_test::Rows(save, "SELECT HasPendingSceneEndReward FROM IdleSaveDao").at(0).at(0);
    };
    // Nobody plays the levels after it (the player taps only what leaves a screen), so no gem of
    // the reward is spent on a second chance before it is counted.
    for (int kill = 0; kill < 6; ++kill) {
        pid_t pid = Spawn(
            {"--headless", "--autoplay", "idle", "--data-dir", dir.string(), "--seed", std::to_string(kill)},
            dir / "play.log");
        game_process::WaitForLine(dir / "play.log", "[IdleSystem] The map is set up", 200, 20);
        game_process::Sleep(kill * 250);
        game_process::Kill(pid);
        ASSERT_EQ(IntegrityOf(save), "ok") << "kill " << kill;
        // Either the reward and the cleared flag, or neither.
        EXPECT_TRUE((gems() == 0 && pending() == "1") || (gems() == 10 && pending() == "0"))
            << "kill " << kill << ": gems " << gems() << ", pending " << pending();
    }
    pid_t pid = Spawn(
        {"--headless", "--autoplay", "idle", "--frames", "3000", "--data-dir", dir.string(), "--seed", "9"},
        dir / "play.log");
    ASSERT_EQ(Wait(pid), 0) << ReadFile(dir / "play.log");
    EXPECT_EQ(gems(), 10);
    EXPECT_EQ(pending(), "0");
    fs::remove_all(dir);
}
