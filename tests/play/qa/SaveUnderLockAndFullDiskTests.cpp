// The whole game, played by the test player, while the save cannot be written: a lock another
// program holds, or a full disk, from the moment a level is won. Killed at once or a little
// after the save can be written again, the game leaves a level and its coins on disk together
// or not at all, so no level is ever paid twice; and while the lock is held, play goes on.
//
// The game runs in a fresh process of this test program (the same binary, started again with a
// role in its environment), so it shares no threads or state with the test that kills it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AutoPlayHarness.h"
#include "core/GameServices.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/AtomicFile.h"
#include "persistence/DatabaseProvider.h"
#include "persistence/ObjectTableConnection.h"
#include "persistence/SQLDatabase.h"
#include "persistence/save/CoreSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "startup/ServicesInitializator.h"

namespace {

namespace fs = std::filesystem;
using autoplay_test::AutoPlayRun;

constexpr const char* RoleVariable = "PETSHOP_SAVE_FAULT_ROLE";

// Levels completed over every shop, and the coins.
struct Progress {
    long long levels = 0;
    long long coins = 0;
    bool operator==(const Progress&) const = default;
    bool operator<(const Progress& o) const {
        return std::pair(levels, coins) < std::pair(o.levels, o.coins);
    }
};

std::string Text(const Progress& p) {
    return std::to_string(p.levels) + " levels, " + std::to_string(p.coins) + " coins";
}

Progress OnDisk(const fs::path& save) {
    Progress p;
    if (!fs::exists(save)) return p;
    for (const auto& row : boot_test::Rows(save, "SELECT LevelsCompleted FROM PetShopDao"))
        p.levels += std::stoll(row.at(0));
    for (const auto& row : boot_test::Rows(save, "SELECT Amount FROM CurrencyDao WHERE Id = 'coins'"))
        p.coins = std::stoll(row.at(0));
    return p;
}

Progress InMemory() {
    Progress p;
    auto* service = ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    if (!save) return p;
    if (auto* shops = save->GetData<Voredude::SaveService::PetShopSaveData>()) {
        std::vector<Voredude::SaveService::PetShopSaveData::Data> records;
        shops->GetAllData(records);
        for (const auto& record : records) p.levels += record.LevelsCompleted;
    }
    if (auto* wallet = save->GetData<Voredude::Currencies::CurrencySaveData>())
        p.coins = wallet->GetAmount(Voredude::Currencies::CurrencyProvider::Find("coins"));
    return p;
}

std::string IntegrityOf(const fs::path& file) {
    auto rows = boot_test::Rows(file, "PRAGMA integrity_check");
    return rows.empty() || rows[0].empty() ? "(no answer)" : rows[0][0];
}

int EnvNumber(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : -1;
}

// ---------------------------------------------------------------------------------------------
// The roles of the started process.

// Plays until killed. At each win it reports the progress memory holds ("W <levels> <coins>"),
// with the reward's write still queued, and then every other progress memory holds ("S ..."); for a full disk
// it first makes every write under the data folder fail, for a lock it waits for the test's "L" (the lock is
// held). An "F" from the test gives the disk its space back.
[[noreturn]] void PlayRole() {
    const fs::path dir = std::getenv("PETSHOP_SAVE_FAULT_DIR");
    const bool lock = std::string(std::getenv("PETSHOP_SAVE_FAULT_KIND")) == "lock";
    const int out = EnvNumber("PETSHOP_SAVE_FAULT_OUT");
    const int in = EnvNumber("PETSHOP_SAVE_FAULT_IN");
    ::fcntl(in, F_SETFL, O_NONBLOCK);
    {
        AutoPlayRun run(dir);
        run.Start(Voredude::QA::AutoPlayMode::Play,
                  static_cast<uint64_t>(EnvNumber("PETSHOP_SAVE_FAULT_SEED")));
        // The states told are the wins' and the gifts'; an upgrade bought meanwhile is not one.
        run.Player()->SetBuysUpgrades(false);
        std::optional<engine::ScopedFileWriteFault> full;
        int won = 0;
        Progress told;
        // A change of the wallet on the map (a gift's coins) is told the moment memory holds it,
        // before its write can land: a kill between the write and the end of the frame would
        // otherwise leave on disk a state never told. (The coins of a win change while its
        // level is still in progress and are told with the win.)
        engine::ScopedConnection walletChanged;
        const Voredude::Currencies::CurrencySaveData* watched = nullptr;
        auto tellWalletChange = [&] {
            if (won == 0 || AutoPlayRun::IsPlaying() || run.Levels().Won() != won) return;
            const Progress now = InMemory();
            if (now != told && now != Progress{}) {
                told = now;
                ::dprintf(out, "S %lld %lld\n", now.levels, now.coins);
            }
        };
        for (;;) {
            run.RunFrames(1);
            // The wallet the save holds now: a save loaded again (the boot's save choice, a
            // reload) brings a new one, whose changes must be told too.
            if (auto* service =
                    ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>();
                service && service->SaveData())
                if (auto* wallet = service->SaveData()->GetData<Voredude::Currencies::CurrencySaveData>();
                    wallet && (wallet != watched || !walletChanged.Connected())) {
                    watched = wallet;
                    walletChanged =
                        wallet->OnCurrencyChanged.Connect([&](const Voredude::Currencies::CurrencyType*,
                                                              int64_t, int64_t) { tellWalletChange(); });
                }
            // Every other state memory goes through (a gift's coins, a booster bought, also
            // before the first win: a gift left from the last run is opened on the map) is told
            // too: the save may hold any of them, never a level without its coins, which memory
            // never holds at the end of a frame.
            if (run.Levels().Won() == won) {
                const Progress now = InMemory();
                if (now != told && now != Progress{}) {
                    told = now;
                    ::dprintf(out, "S %lld %lld\n", now.levels, now.coins);
                }
            }
            if (run.Levels().Won() > won) {
                won = run.Levels().Won();
                if (!lock && !full) full.emplace(dir, ENOSPC);
                const Progress now = InMemory();
                told = now;
                ::dprintf(out, "W %lld %lld\n", now.levels, now.coins);
                if (lock) {
                    pollfd wait{in, POLLIN, 0};
                    char c = 0;
                    while (c != 'L') {
                        ::poll(&wait, 1, -1);
                        if (::read(in, &c, 1) != 1) c = 0;
                    }
                }
            }
            char c = 0;
            while (::read(in, &c, 1) == 1) {
                if (c == 'F') full.reset();
            }
        }
    }
}

// Holds the save's write lock for the given milliseconds, then lets go and ends.
[[noreturn]] void HoldLockRole() {
    const int out = EnvNumber("PETSHOP_SAVE_FAULT_OUT");
    {
        ZizivodiVuruv::Database::ObjectTableConnection other(std::getenv("PETSHOP_SAVE_FAULT_FILE"));
        other.Sqlite().Execute("BEGIN IMMEDIATE");
        if (::write(out, "L", 1) != 1) ::_exit(3);
        std::this_thread::sleep_for(std::chrono::milliseconds(EnvNumber("PETSHOP_SAVE_FAULT_MILLISECONDS")));
        other.Sqlite().Execute("ROLLBACK");
    }
    ::_exit(0);
}

// Starts this test program again in a role; its output goes to `log`.
struct Child {
    pid_t pid = -1;
    int fromChild = -1;  // what it reports
    int toChild = -1;    // what the test tells it
};

Child Spawn(const std::vector<std::pair<std::string, std::string>>& environment, const fs::path& log) {
    int up[2], down[2];
    if (::pipe(up) != 0 || ::pipe(down) != 0) return {};
    // Everything the new process needs is made before the fork: between fork and exec only
    // calls that are safe in a copy of a process with threads.
    std::vector<std::string> variables;
    for (char** each = environ; *each; ++each) variables.emplace_back(*each);
    auto add = [&](const std::string& name, const std::string& value) {
        variables.push_back(name + "=" + value);
    };
    for (const auto& [name, value] : environment) add(name, value);
    add("PETSHOP_SAVE_FAULT_OUT", std::to_string(up[1]));
    add("PETSHOP_SAVE_FAULT_IN", std::to_string(down[0]));
    add("PETSHOP_CONNECTIVITY_URL", "http://127.0.0.1:9/generate_204");
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=SaveFaultRole.RunsTheRoleItWasStartedFor";
    char* argv[] = {self.data(), filter.data(), nullptr};
    const int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);

    Child child;
    child.pid = ::fork();
    if (child.pid == 0) {
        ::close(up[0]);
        ::close(down[1]);
        if (output >= 0) {
            ::dup2(output, 1);
            ::dup2(output, 2);
        }
        ::execve(self.c_str(), argv, envp.data());
        ::_exit(127);
    }
    if (output >= 0) ::close(output);
    ::close(up[1]);
    ::close(down[0]);
    child.fromChild = up[0];
    child.toChild = down[1];
    ::fcntl(child.fromChild, F_SETFL, O_NONBLOCK);
    return child;
}

// Kills the child and waits until it is gone: all it reported is in the pipe then, to be read
// before the pipe is closed (a state told just before the kill may be the one its write left on
// disk).
void Kill(Child& child) {
    if (child.pid > 0) {
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
    }
    child.pid = -1;
}

void Close(Child& child) {
    ::close(child.fromChild);
    ::close(child.toChild);
    child = {};
}

void End(Child& child) {
    Kill(child);
    Close(child);
}

// Reads what the child reported so far (complete lines).
class Reports {
public:
    explicit Reports(int fd) : fd_(fd) {}
    // The progress of each new win report; every state reported (wins and the changes after
    // them, such as a gift's coins) is added to `states`.
    std::vector<Progress> NewWins(std::vector<Progress>& states) {
        char buffer[256];
        ssize_t n;
        while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) pending_.append(buffer, static_cast<size_t>(n));
        std::vector<Progress> wins;
        for (size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            Progress p;
            char kind = 0;
            if (std::sscanf(pending_.substr(0, end).c_str(), "%c %lld %lld", &kind, &p.levels, &p.coins) ==
                3) {
                states.push_back(p);
                if (kind == 'W') wins.push_back(p);
                if (kind == 'W') sawWin_ = true;
                if (kind != 'W' && !sawWin_) beforeFirstWin_.push_back(p);
            }
            pending_.erase(0, end + 1);
        }
        return wins;
    }

    // The states memory went through before the first win (all written, no fault yet).
    const std::vector<Progress>& BeforeFirstWin() const { return beforeFirstWin_; }

private:
    int fd_;
    std::string pending_;
    std::vector<Progress> beforeFirstWin_;
    bool sawWin_ = false;
};

enum class Fault { Lock, FullDisk };

// Twenty runs, each from what the last one left on disk (a new data folder once the first
// levels, the ones the test player wins quickly, are done). Even runs are killed while the save
// still cannot be written; odd runs get it back (the lock let go, the space freed) and are
// killed a moment later, before or after the held write lands.
void KillAtWins(Fault fault) {
    constexpr long long kLevelsOfAChain = 4;
    const char* name = fault == Fault::Lock ? "petshop-win-lock" : "petshop-win-full";
    std::vector<fs::path> folders{persistence_test::MakeTempFolder(name)};
    int wins = 0, landed = 0;
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        if (OnDisk(folders.back() / "SaveData.db").levels >= kLevelsOfAChain)
            folders.push_back(persistence_test::MakeTempFolder(name));
        const fs::path dir = folders.back();
        const fs::path save = dir / "SaveData.db";
        const Progress before = OnDisk(save);
        Child child = Spawn({{RoleVariable, "play"},
                             {"PETSHOP_SAVE_FAULT_DIR", dir.string()},
                             {"PETSHOP_SAVE_FAULT_KIND", fault == Fault::Lock ? "lock" : "disk"},
                             {"PETSHOP_SAVE_FAULT_SEED", std::to_string(run)}},
                            dir / ("run-" + std::to_string(run) + ".log"));
        ASSERT_GT(child.pid, 0);
        Reports reports(child.fromChild);
        std::vector<Progress> reported, states;
        std::optional<ZizivodiVuruv::Database::ObjectTableConnection> other;
        // Every reported state is one the save may hold; a lock is taken at the first win and
        // each later one is answered at once.
        auto collect = [&] {
            for (const auto& p : reports.NewWins(states)) {
                reported.push_back(p);
                if (fault == Fault::Lock) {
                    if (reported.size() == 1) {
                        other.emplace(save.string());
                        other->Sqlite().Execute("BEGIN IMMEDIATE");
                    }
                    // (A child already killed is not answered: its pipe has no reader.)
                    if (child.pid > 0) [[maybe_unused]]
                        auto told = ::write(child.toChild, "L", 1);
                }
            }
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (reported.empty() && std::chrono::steady_clock::now() < deadline) {
            collect();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (reported.empty()) {
            End(child);
            ADD_FAILURE() << "no level was won";
            continue;
        }
        ++wins;
        const bool giveBack = run % 2 == 1;
        if (giveBack) {
            if (other) {
                other->Sqlite().Execute("ROLLBACK");
                other.reset();
            } else {
                [[maybe_unused]] auto told = ::write(child.toChild, "F", 1);
            }
        }
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds((run * 137) % 600);
        while (std::chrono::steady_clock::now() < killAt) {
            collect();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Everything told up to the kill counts, however late the test got to read it.
        Kill(child);
        collect();
        Close(child);
        if (other) other->Sqlite().Execute("ROLLBACK");
        other.reset();

        ASSERT_EQ(IntegrityOf(save), "ok");
        const Progress after = OnDisk(save);
        if (!giveBack) {
            // Nothing of the win could be written before the kill; what came before it could.
            std::set<Progress> allowed{before};
            allowed.insert(reports.BeforeFirstWin().begin(), reports.BeforeFirstWin().end());
            EXPECT_TRUE(allowed.count(after)) << Text(after) << " on disk, " << Text(before) << " before";
        } else {
            std::set<Progress> allowed{before};
            allowed.insert(states.begin(), states.end());
            std::string told;
            for (const auto& p : states) told += " (" + Text(p) + ")";
            EXPECT_TRUE(allowed.count(after)) << Text(after) << " on disk is no state the game had; "
                                              << Text(before) << " before, told:" << told;
            if (after != before) ++landed;
        }
    }
    EXPECT_EQ(wins, 20);
    // The runs that got the save back wrote their wins at least sometimes.
    EXPECT_GT(landed, 0);
    if (!::testing::Test::HasFailure())
        for (const auto& folder : folders) fs::remove_all(folder);
}

}  // namespace

// Not a test of its own: the body of the processes the tests below start.
TEST(SaveFaultRole, RunsTheRoleItWasStartedFor) {
    const char* role = std::getenv(RoleVariable);
    if (!role) GTEST_SKIP() << "started by the save fault tests only";
    if (std::string(role) == "play") PlayRole();
    if (std::string(role) == "hold-lock") HoldLockRole();
    ::_exit(2);
}

TEST(SaveUnderFault, ALockAtAWinNeverSplitsALevelFromItsCoins) {
    KillAtWins(Fault::Lock);
}

TEST(SaveUnderFault, AFullDiskAtAWinNeverSplitsALevelFromItsCoins) {
    KillAtWins(Fault::FullDisk);
}

// While another program holds the save's write lock for 3 s, the game plays on: the save's
// connection waits only a few milliseconds for a lock, the writes wait in their place, and what
// changed meanwhile is on disk once the lock is gone.
TEST(SaveUnderFault, PlayGoesOnWhileAnotherProgramHoldsTheLockAndTheChangesLandAfterwards) {
    AutoPlayRun run;
    run.Start(Voredude::QA::AutoPlayMode::Play);
    ASSERT_TRUE(run.RunIntoTheFirstLevel());
    run.RunFrames(60);
    auto* service = ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>();
    ASSERT_NE(service, nullptr);
    auto* database = dynamic_cast<ZizivodiVuruv::Database::SQLDatabase*>(
        &Voredude::Master::Base::ServicesInitializator::SaveDatabaseProvider()->GetDatabase(false));
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->Connection()->Sqlite().BusyTimeout(),
              ZizivodiVuruv::Database::SQLDatabase::LockWaitMilliseconds);

    Child holder = Spawn({{RoleVariable, "hold-lock"},
                          {"PETSHOP_SAVE_FAULT_FILE", run.SaveFile().string()},
                          {"PETSHOP_SAVE_FAULT_MILLISECONDS", "3000"}},
                         run.Dir() / "holder.log");
    ASSERT_GT(holder.pid, 0);
    pollfd locked{holder.fromChild, POLLIN, 0};
    ASSERT_EQ(::poll(&locked, 1, 10000), 1) << "the other program took the lock";
    auto* core = service->SaveData()->GetData<Voredude::SaveService::CoreSaveData>();
    int frames = 0;
    bool bonus = core->LoginBonus();
    for (;;) {
        int status = 0;
        if (::waitpid(holder.pid, &status, WNOHANG) == holder.pid) {
            holder.pid = -1;
            break;
        }
        if (frames % 20 == 0) core->SetLoginBonus(bonus = !bonus);  // a write that meets the lock
        run.RunFrames(1);
        ++frames;
    }
    End(holder);
    EXPECT_TRUE(run.Log().Contains("is locked by another program"));
    // Frames kept coming the whole time, far more than the few a waiting frame would allow.
    EXPECT_GE(frames, 100);
    run.RunFrames(30);
    EXPECT_FALSE(database->IsWaitingForLock());
    const auto rows = boot_test::Rows(run.SaveFile(), "SELECT LoginBonus FROM CoreSaveDao");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], bonus ? "1" : "0") << "the last change is on disk";
}
