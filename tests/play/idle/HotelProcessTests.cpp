// A hotel stay in the real executable, killed with SIGKILL while it runs and at moments spread
// around its check-out: the stay is never lost and never paid twice. The test player checks the
// first client in and the guest out by taps at their screen points, as a person would.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../GameProcess.h"
#include "../qa/AutoPlayHarness.h"
#include "core/GameServices.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "qa/AutoPlayClock.h"
#include "qa/AutoPlayer.h"

namespace {

namespace fs = std::filesystem;
using autoplay_test::AutoPlayRun;
using game_process::ReadFile;
using game_process::Spawn;
using game_process::Wait;
using Voredude::QA::AutoPlayMode;

constexpr const char* kShop = "pet_shop_001";
// The first shop's first hotel slot: a stay of 60 minutes that pays 22 coins.
constexpr long long kStayMinutes = 60;
constexpr int kSlotReward = 22;
constexpr long long kTicksPerSecond = 10'000'000;
// Ticks of 100 ns from 0001-01-01 to 1970-01-01.
constexpr long long kEpochTicks = 621'355'968'000'000'000LL;

int Number(const fs::path& save, const std::string& sql) {
    auto rows = boot_test::Rows(save, sql);
    return rows.empty() || rows[0].empty() || rows[0][0].empty() ? -1 : std::stoi(rows[0][0]);
}
int Stays(const fs::path& save) {
    return Number(save, "SELECT COUNT(*) FROM HotelDao");
}
// No row yet is no coin yet.
int Coins(const fs::path& save) {
    return std::max(0, Number(save, "SELECT Amount FROM CurrencyDao WHERE Id = 'coins'"));
}

long long NowTicks() {
    return kEpochTicks + static_cast<long long>(std::time(nullptr)) * kTicksPerSecond;
}

// The stay's check-in moved so that it ends `secondsLeft` from now (before now when negative).
void EndStayIn(const fs::path& save, long long secondsLeft) {
    const long long checkIn =
        NowTicks() - kStayMinutes * 60 * kTicksPerSecond + secondsLeft * kTicksPerSecond;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(save.c_str(), &db), SQLITE_OK);
    const std::string sql = "UPDATE HotelDao SET CheckInDate = " + std::to_string(checkIn) +
                            ", LastTreatDate = " + std::to_string(checkIn);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    EXPECT_EQ(sqlite3_changes(db), 1) << sql;
    sqlite3_close(db);
}

// Starts a copy of the prepared folder with the stay ending `secondsLeft` from now, waits for
// the map, lets it play `playMs` and kills it.
fs::path KilledRun(const fs::path& prepared, const std::string& name, long long secondsLeft, int playMs,
                   int seed) {
    const fs::path dir = persistence_test::MakeTempFolder("petshop-hotel-" + name);
    fs::copy(prepared, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(dir / "petshop.lock");
    EndStayIn(dir / "SaveData.db", secondsLeft);
    // The test player's run keeps a clock of its own that follows the game's time: it starts now.
    std::ofstream(dir / Voredude::QA::AutoPlayClock::FileName) << NowTicks() << "\n";
    pid_t pid = Spawn(
        {"--headless", "--autoplay", "idle", "--data-dir", dir.string(), "--seed", std::to_string(seed)},
        dir / "play.log");
    game_process::WaitForLine(dir / "play.log", "[IdleSystem] The map is set up", 500, 20);
    game_process::Sleep(playMs);
    game_process::Kill(pid);
    return dir;
}

}  // namespace

TEST(HotelProcess, AStayKilledWhileItRunsOrAroundItsCheckOutIsNeitherLostNorPaidTwice) {
    // The hotel opens with the fifth level completed; the test player checks its first client in.
    const fs::path prepared = persistence_test::MakeTempFolder("petshop-hotel-prepared");
    {
        AutoPlayRun run(prepared);
        ASSERT_TRUE(run.StartAfter(
            [] {
                auto* save = ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>();
                auto* shops = save->SaveData()->GetData<Voredude::SaveService::PetShopSaveData>();
                shops->GetData(kShop);
                shops->SetLevelsCompleted(kShop, 5, 0, false);
            },
            AutoPlayMode::Idle));
        ASSERT_TRUE(run.RunUntil([&] { return Stays(run.SaveFile()) == 1; }, 60 * 60))
            << "hotel taps: " << run.Player()->HotelTaps();
        EXPECT_GE(run.Player()->HotelTaps(), 1);
        EXPECT_TRUE(run.Log().Contains("[AutoPlayer] Taps the hotel client at the desk (check-in)"));
        // Whatever the first map shows on its own (the daily bonus) is answered before the kills,
        // so only the stay changes the coins.
        run.RunUntil([] { return AutoPlayRun::IsSettledOnTheMap(); }, 60 * 30);
    }
    const fs::path save = prepared / "SaveData.db";
    ASSERT_EQ(Stays(save), 1);
    const int coinsBefore = Coins(save);
    const auto guest = boot_test::Rows(save, "SELECT PetId, ClientId, SlotId FROM HotelDao");

    struct Kill {
        const char* name;
        long long secondsLeft;  // of the stay when the game starts
        int playMs;             // real time from the map being set up to the kill
    };
    const Kill kills[] = {
        // While the stay runs: it stays as it was, unpaid.
        {"during the stay, at once", 3600, 0},
        // (The map alone plays thousands of game seconds per wall second on a quiet machine:
        // the later kill must come well before the half hour left has passed.)
        {"during the stay, later", 1800, 100},
        // Its end passed while the game was off: the test player checks the guest out at once,
        // and the kills fall before, at and after that tap.
        {"at the check-out, before", -60, 0},
        {"at the check-out, soon", -60, 150},
        {"at the check-out, near", -60, 400},
        // (The test player's clock follows the game's time: a second of play is minutes of it,
        // and a later guest's stay must not end within the run.)
        {"at the check-out, after", -60, 600},
    };
    int paid = 0, unpaid = 0;
    // The guest's own stay (the test player's clock follows the game's time, so by the later
    // kills a new client may have come and been checked in beside it).
    auto guestStays = [&](const fs::path& file) {
        return static_cast<int>(
            boot_test::Rows(file, "SELECT PetId FROM HotelDao WHERE PetId = " + guest.at(0).at(0)).size());
    };
    int seed = 0;
    for (const auto& kill : kills) {
        SCOPED_TRACE(kill.name);
        const fs::path dir = KilledRun(prepared, std::to_string(seed), kill.secondsLeft, kill.playMs, seed);
        ++seed;
        const fs::path file = dir / "SaveData.db";
        ASSERT_EQ(boot_test::Rows(file, "PRAGMA integrity_check"),
                  (std::vector<std::vector<std::string>>{{"ok"}}));
        const int stays = guestStays(file), coins = Coins(file);
        // The stay unpaid, or paid and gone: never both, never neither.
        EXPECT_TRUE((stays == 1 && coins == coinsBefore) ||
                    (stays == 0 && coins == coinsBefore + kSlotReward))
            << "stays " << stays << ", coins " << coins << " (before " << coinsBefore << ")\n"
            << ReadFile(dir / "play.log").substr(0, 4000);
        if (stays == 1) {
            ++unpaid;
            EXPECT_EQ(boot_test::Rows(file, "SELECT PetId, ClientId, SlotId FROM HotelDao WHERE PetId = " +
                                                guest.at(0).at(0)),
                      guest);
        } else {
            ++paid;
        }
        if (kill.secondsLeft > 0) {
            EXPECT_EQ(stays, 1);
        }
        const bool leftUnpaid = stays == 1;
        // Started again, the game finishes what the kill left: a stay whose time is up is paid
        // once, a running one stays.
        pid_t again = Spawn({"--headless", "--autoplay", "idle", "--frames", "900", "--data-dir",
                             dir.string(), "--seed", std::to_string(seed + 100)},
                            dir / "again.log");
        ASSERT_EQ(Wait(again), 0) << ReadFile(dir / "again.log").substr(0, 4000);
        if (kill.secondsLeft > 0) {
            EXPECT_EQ(guestStays(file), 1);
            EXPECT_EQ(Coins(file), coinsBefore);
        } else {
            EXPECT_EQ(guestStays(file), 0);
            EXPECT_EQ(Coins(file), coinsBefore + kSlotReward) << ReadFile(dir / "again.log").substr(0, 4000);
            if (leftUnpaid) {
                EXPECT_NE(
                    ReadFile(dir / "again.log").find("[AutoPlayer] Taps the hotel guest whose stay is over"),
                    std::string::npos);
            }
        }
        fs::remove_all(dir);
    }
    // Some kills came after the check-out, not only before it.
    EXPECT_GT(paid, 0);
    EXPECT_GE(unpaid, 2);
    fs::remove_all(prepared);
}
