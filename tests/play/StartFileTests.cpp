// What the real executable does at start with the files of its data folder: a lock it cannot
// take stops it, a save it cannot open stops it without being taken for damaged, and what killed
// runs left in the temporary folder goes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BuildPaths.h"
#include "persistence/ObjectTableConnection.h"

namespace {

namespace fs = std::filesystem;

struct Run {
    int exitCode;
    std::string output;
};

Run RunPetshop(const std::string& args) {
    const std::string command =
        "env PETSHOP_CONNECTIVITY_URL=http://127.0.0.1:9/generate_204 XDG_RUNTIME_DIR= " +
        std::string(PETSHOP_EXECUTABLE) + " " + args + " 2>&1";
    Run run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

fs::path FreshFolder(const std::string& name) {
    auto dir = fs::temp_directory_path() / ("petshop-start-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

bool AnythingSetAside(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find("damaged") != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(StartFiles, ALockFileTheGameCannotTakeStopsTheStartWithAMessage) {
    const auto dir = FreshFolder("lock");
    // Standing in for a lock file another user owns: one the game cannot open for writing.
    fs::create_directory(dir / "petshop.lock");
    auto run = RunPetshop("--headless --frames 30 --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("the game does not start without the data folder's lock"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find((dir / "petshop.lock").string()), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(dir / "SaveData.db")) << "it went on without the lock";
    fs::remove_all(dir);
}

TEST(StartFiles, ASaveThatCannotBeOpenedStopsTheStartAndIsNeverSetAside) {
    // A data folder whose path is longer than SQLite opens, holding a healthy save.
    const auto base = FreshFolder("long");
    auto dir = base;
    while (dir.string().size() < 560) dir /= std::string(60, 'd');
    fs::create_directories(dir);
    {
        ZizivodiVuruv::Database::ObjectTableConnection save((base / "made.db").string());
        save.Sqlite().Execute("PRAGMA journal_mode=DELETE");
        save.Sqlite().Execute("CREATE TABLE CoreSaveDao (Id varchar primary key not null)");
    }
    fs::rename(base / "made.db", dir / "SaveData.db");
    auto run = RunPetshop("--headless --frames 60 --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("the game cannot start"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("characters, more than the 511 SQLite accepts"), std::string::npos)
        << run.output;
    EXPECT_TRUE(fs::exists(dir / "SaveData.db"));
    EXPECT_FALSE(AnythingSetAside(dir)) << run.output;
    fs::remove_all(base);
}

TEST(StartFiles, TemporaryFoldersOfKilledRunsGoAtTheNextStart) {
    const auto dir = FreshFolder("leftovers");
    // What a killed run leaves: its private folder with the owner file nobody holds any more,
    // and in it a copy of a downloaded save. A folder a running game holds stays.
    const auto left = dir / "tmp" / "petshop-run-KILLED";
    const auto held = dir / "tmp" / "petshop-run-RUNNING";
    for (const auto& folder : {left, held}) {
        fs::create_directories(folder);
        std::ofstream(folder / ".owner") << "";
        std::ofstream(folder / "SaveData_Remote.db") << "a copy of a save";
    }
    const int holder = ::open((held / ".owner").c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    auto run = RunPetshop("--headless --frames 5 --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(fs::exists(left)) << "the killed run's copy of the save is still there";
    EXPECT_TRUE(fs::exists(held / "SaveData_Remote.db"));
    ::close(holder);
    fs::remove_all(dir);
}
