// The test player in the real executable: two runs with one seed end with one save, and a game
// killed again and again while it plays keeps a save that is whole, boots, and never loses what
// it had committed. Every run points the connectivity probe at a closed loopback port.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AutoPlayHarness.h"
#include "BuildPaths.h"
#include "core/GameServices.h"
#include "idle/save/IdleSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"

namespace {

namespace fs = std::filesystem;
using autoplay_test::ReadProgress;

// Starts the game with the arguments, its output into `logFile`; returns its process id.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& logFile) {
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    std::vector<std::string> all{PETSHOP_EXECUTABLE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    FILE* out = std::freopen(logFile.c_str(), "w", stdout);
    if (out) ::dup2(::fileno(stdout), 2);
    ::setenv("PETSHOP_CONNECTIVITY_URL", "http://127.0.0.1:9/generate_204", 1);
    ::execv(PETSHOP_EXECUTABLE, argv.data());
    ::_exit(127);
}

int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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

TEST(AutoPlayProcess, TwentyKillsDuringAutoplayLeaveAWholeSaveThatBootsAndNeverGoesBack) {
    const fs::path dir = Folder("kills");
    const fs::path save = dir / "SaveData.db";
    autoplay_test::SavedProgress committed;
    int levelsSeen = 0;
    for (int kill = 0; kill < 20; ++kill) {
        pid_t pid =
            Spawn({"--headless", "--autoplay", "--data-dir", dir.string(), "--seed", std::to_string(kill)},
                  dir / "play.log");
        // Odd kills fall anywhere in the boot; even ones once a level has begun, at points spread
        // over the level (the machine's speed decides how far the boot gets in a given time).
        if (kill % 2 == 0) {
            for (int wait = 0; wait < 200; ++wait) {
                if (ReadFile(dir / "play.log").find("[LevelManager] Beginning level") != std::string::npos)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100 + (kill * 137) % 700));
        ::kill(pid, SIGKILL);
        Wait(pid);

        // A kill before the save was first made leaves none; the boot below makes it.
        if (fs::exists(save)) {
            ASSERT_EQ(IntegrityOf(save), "ok") << "kill " << kill;
            auto now = ReadProgress(save);
            EXPECT_GE(now.levelsCompleted, committed.levelsCompleted) << "kill " << kill;
            // Coins fall only when an upgrade was bought with them.
            EXPECT_GE(now.upgrades, committed.upgrades) << "kill " << kill;
            if (now.upgrades == committed.upgrades) {
                EXPECT_GE(now.coins, committed.coins) << "kill " << kill;
            }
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
    EXPECT_GE(levelsSeen, 10);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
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
        for (int wait = 0; wait < 200; ++wait) {
            if (ReadFile(dir / "play.log").find("[IdleSystem] The map is set up") != std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kill * 250));
        ::kill(pid, SIGKILL);
        Wait(pid);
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
