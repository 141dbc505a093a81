// Runs the real executable the way a player or a check script would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "BuildPaths.h"
#include "persistence/DataFolderLock.h"

namespace {

// One finished run of the program, filled in by RunPetshop and checked by the tests. Printing
// output after a failed check shows what the program itself reported.
struct Run {
    // Stays -1 when the pipe could not be opened or the command did not exit normally, so a check
    // for 0 or for a particular code fails in both cases.
    int exitCode;
    // Standard output and standard error in one string, since the command ends in 2>&1; the tests
    // search it without caring which stream a message went to.
    std::string output;
};

// Every run points the connectivity probe at a closed loopback port: no test leaves the machine.
Run RunPetshop(const std::string& args, const std::string& env = "") {
    // The env parameter comes first because options of the env tool such as "-u DISPLAY" must
    // stand before the NAME=value pairs. Both strings reach a shell unquoted: '' in args arrives
    // as an empty argument, and a value with spaces needs its own quotes.
    std::string command = "env " + env + " PETSHOP_CONNECTIVITY_URL=http://127.0.0.1:9/generate_204 " +
                          PETSHOP_EXECUTABLE + " " + args + " 2>&1";
    Run run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    // fgets takes at most 511 characters at a time, so a longer line arrives in pieces and is
    // joined again by the appends. Reading to the end before pclose lets the program write all its
    // output.
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    // pclose waits for the command and returns a wait status, not the exit code: on Linux an exit
    // with 3 comes back as 768 (3 << 8), which WEXITSTATUS turns into 3 again.
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Returns a path that does not exist yet: leftovers are removed, but nothing is created, so a test
// that puts files inside must call create_directories first. The process id keeps test processes
// running at the same time out of each other's folders.
std::filesystem::path FreshFolder(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("petshop-play-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

}  // namespace

TEST(CommandLine, HeadlessRunOfSomeFramesExitsCleanly) {
    auto dir = FreshFolder("headless");
    auto run = RunPetshop("--headless --frames 120 --seed 3 --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, WithoutADisplayTheWindowedRunSaysSoAndPointsAtHeadless) {
    // A data folder of its own: the run takes the folder's lock before it finds no display.
    auto dir = FreshFolder("no-display");
    auto run = RunPetshop("--frames 1 --data-dir " + dir.string(),
                          "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, BadOptionsAreRefusedWithOneLineSayingWhy) {
    struct Case {
        const char* args;
        const char* says;
    };
    // The texts are matched as parts of the output. 18446744073709551616 is 2^64, one more than 64
    // unsigned bits can hold. An option at the end of the line and one followed by '' are separate
    // cases: the first has no value, the second an empty one.
    const Case cases[] = {
        {"--frames", "--frames needs a whole number"},
        {"--data-dir", "--data-dir needs a folder"},
        {"--frames abc", "--frames takes a whole number"},
        {"--seed -1", "--seed takes a whole number"},
        {"--seed 18446744073709551616", "--seed 18446744073709551616 is too large"},
        {"--frames 99999999999999999999", "is too large"},
        {"--data-dir ''", "--data-dir needs a folder, not an empty name"},
        {"--dump-scene", "--dump-scene needs a file name"},
        {"--dump-scene ''", "--dump-scene needs a file name, not an empty name"},
        {"--bogus", "unknown option '--bogus'"},
    };
    for (const auto& c : cases) {
        // Each row has to be one the program refuses: a headless run without --frames goes on
        // until interrupted, and RunPetshop waits for the end of the run.
        auto run = RunPetshop(std::string("--headless ") + c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
        if (std::string(c.args) != "--bogus") {  // the unknown option is followed by the usage
            // Counting newlines over both streams proves that the reason is the only line printed;
            // a log line before or after it would make the count 2.
            EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << c.args << "\n"
                                                                                 << run.output;
        }
    }
}

TEST(CommandLine, TheWholeRangeOfSeedsIsAccepted) {
    auto dir = FreshFolder("seed");
    // Both ends of the unsigned 64-bit range. The upper one is 2^64 - 1, just below the seed that
    // the table of bad options expects to be refused.
    for (const char* seed : {"0", "18446744073709551615"}) {
        auto run =
            RunPetshop(std::string("--headless --frames 2 --seed ") + seed + " --data-dir " + dir.string());
        EXPECT_EQ(run.exitCode, 0) << seed << "\n" << run.output;
    }
    std::filesystem::remove_all(dir);
}

// DISPLAY is set here but names a display number on which no server is expected, and the other two
// variables are unset so that they cannot steer the run elsewhere. Unlike the run with no display
// variable at all, this one is held to exit code 3.
TEST(CommandLine, ADisplayWithoutAServerIsNoDisplay) {
    auto dir = FreshFolder("no-server");
    auto run = RunPetshop("--frames 1 --data-dir " + dir.string(),
                          // The video system's start leaves a block of the desktop bus
                          // library behind, which the leak checker of the sanitizer build
                          // would turn into a failed exit.
                          "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:987 ASAN_OPTIONS=detect_leaks=0");
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("cannot open a window"), std::string::npos) << run.output;
    std::filesystem::remove_all(dir);
}

// A data folder the game cannot use stops the start in its first step, says which folder and
// why, and ends the run with a failure, with or without --frames.
TEST(CommandLine, AnUnusableDataFolderFailsTheStartNamingTheFolderAndTheError) {
    auto dir = FreshFolder("bad-data");
    std::filesystem::create_directories(dir);
    const auto file = dir / "a-file";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // first run starts.
    std::ofstream(file) << "not a folder";
    struct Case {
        std::string args;
        std::string says;
    };
    // The same plain file serves both errors: given directly it is not a folder, and as the parent
    // of "save" it makes creating that folder impossible. The second row has no --frames, so it
    // ends only because the start fails.
    const std::vector<Case> cases = {
        {"--headless --frames 600 --data-dir " + file.string(),
         "the data folder '" + file.string() + "' cannot be used: it is a file, not a folder"},
        {"--headless --data-dir " + (file / "save").string(),
         "the data folder '" + (file / "save").string() + "' cannot be used: it could not be created"},
        {"--screenshot " + (dir / "shot.png").string() + " --frames 600 --data-dir " + file.string(),
         "cannot be used: it is a file, not a folder"},
    };
    for (const auto& c : cases) {
        auto run = RunPetshop(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find("Step InitDatabaseService failed"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        // The failed step must not also be reported as done, and the audio step must leave no
        // trace in the log, which shows that the start stopped at the failure.
        EXPECT_EQ(run.output.find("InitDatabaseService done"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("InitAudioService"), std::string::npos) << run.output;
    }
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, AHeadlessRunWithoutFramesSaysItRunsUntilInterrupted) {
    auto dir = FreshFolder("until-interrupted");
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "a-file") << "not a folder";  // so that the run ends by itself
    auto run = RunPetshop("--headless --data-dir " + (dir / "a-file").string());
    EXPECT_NE(run.output.find("running headless until interrupted"), std::string::npos) << run.output;
    auto help = RunPetshop("--help");
    EXPECT_EQ(help.exitCode, 0);
    // The phrase must be absent from the help text, so npos is the expected result here.
    EXPECT_EQ(help.output.find("play without a window"), std::string::npos) << help.output;
    std::filesystem::remove_all(dir);
}

namespace {
// Width and height from a PNG file's header; {0, 0} when it is not a PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Enough for the 8-byte signature, the length and type of the first chunk (4 bytes each), then
    // width at offset 16 and height at 20. A shorter file fails the read and gives {0, 0}.
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
    if (header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
    // PNG stores numbers with the highest byte first: 00 00 04 38 gives 4 * 256 + 56 = 1080. The
    // casts come before the shifts because a byte of 128 or more shifted by 24 would not fit a
    // signed int.
    auto be = [&](int at) {
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 | uint32_t(header[at + 2]) << 8 |
               uint32_t(header[at + 3]);
    };
    return {be(16), be(20)};
}
}  // namespace

TEST(CommandLine, ScreenshotOfTheBootedGameIsAPngOfTheDesignSize) {
    auto dir = FreshFolder("screenshot");
    std::filesystem::create_directories(dir);
    auto png = dir / "title.png";
    // The folder for the picture exists already, while the "data" folder inside it is left for the
    // game to create.
    auto run =
        RunPetshop("--screenshot " + png.string() + " --frames 600 --data-dir " + (dir / "data").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(PngSize(png), (std::pair<uint32_t, uint32_t>{1080, 1920}));
    EXPECT_NE(run.output.find("Start-up finished"), std::string::npos) << run.output;
    std::filesystem::remove_all(dir);
}

// The scene census after the last frame, of a plain headless run and of a screenshot run: JSON
// with the level's objects once the test player is in a level; a folder that does not exist is
// refused before anything runs.
TEST(CommandLine, DumpSceneWritesEveryObjectOfTheLastFrameAsJson) {
    auto dir = FreshFolder("dump");
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        std::string extra;
    };
    // Each case gets a dump file and a data folder named after it, so the second run cannot pass
    // on files left by the first.
    const Case cases[] = {{"headless", "--headless"},
                          {"screenshot", "--screenshot " + (dir / "s.png").string()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = dir / (std::string(c.name) + ".json");
        auto run = RunPetshop(c.extra + " --autoplay --frames 900 --seed 1 --dump-scene " + file.string() +
                              " --data-dir " + (dir / c.name).string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("Scene dump written to"), std::string::npos) << run.output;
        std::ifstream in(file);
        // With exceptions switched off, a missing, empty or broken file yields a discarded value
        // instead of a throw. That is not an object, so the ASSERT below ends the test before
        // anything is indexed.
        auto dump = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(dump.is_object()) << run.output;
        EXPECT_EQ(dump["frame"], 900);
        bool level = false, drawnStation = false;
        // Without an "objects" entry the index gives null, the loop runs zero times and both flags
        // stay false, so the checks after it fail.
        for (const auto& o : dump["objects"]) {
            const std::string path = o["path"];
            level = level || path == "Level_pet_shop_001";
            // rfind with position 0 tests only for a prefix: something below Reception has to be
            // drawn, while the level object itself just has to be listed.
            if (path.rfind("Level_pet_shop_001/Reception/", 0) == 0 && o["drawn"] == true)
                drawnStation = true;
        }
        EXPECT_TRUE(level);
        EXPECT_TRUE(drawnStation);
    }
    // "nowhere" is never created, so the dump has no folder to go to.
    auto run = RunPetshop("--headless --frames 2 --dump-scene " + (dir / "nowhere" / "d.json").string() +
                          " --data-dir " + (dir / "n").string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("cannot write the scene dump: folder"), std::string::npos) << run.output;
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, ASecondGameOnOneDataFolderSaysSoAndExitsNonZero) {
    auto dir = FreshFolder("second");
    std::filesystem::create_directories(dir);
    ZizivodiVuruv::Database::DataFolderLock::Result result;
    std::string error;
    // The test process plays the first game: it holds the lock through this handle while the
    // program runs as a second process on the same folder.
    auto running = ZizivodiVuruv::Database::DataFolderLock::TryAcquire(dir, result, error);
    ASSERT_TRUE(running) << error;
    auto run = RunPetshop("--headless --frames 30 --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 4) << run.output;
    EXPECT_NE(run.output.find("the game is already running with the data folder " + dir.string()),
              std::string::npos)
        << run.output;
    // The folder was empty apart from what taking the lock may leave there, so a save file could
    // only come from the refused run.
    EXPECT_FALSE(std::filesystem::exists(dir / "SaveData.db")) << "the second game touched the save";
    // Once the handle is given up, the same command has to succeed, which shows that the held lock
    // caused the refusal and not the folder or the options.
    running.reset();
    EXPECT_EQ(RunPetshop("--headless --frames 30 --data-dir " + dir.string()).exitCode, 0);
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, ADamagedSaveFileIsKeptAsideAndTheGameStartsOnAFreshOne) {
    auto dir = FreshFolder("damaged");
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "SaveData.db") << "this is not a database";
    auto run = RunPetshop("--headless --frames 200 --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const auto name = entry.path().filename().string();
        // Only the start of the name is fixed, so the file is found by prefix. Its whole content
        // is then compared, because the damaged save must be kept unchanged and not merely
        // replaced by a file of that name.
        if (name.rfind("SaveData.damaged-", 0) == 0) {
            std::ifstream in(entry.path());
            keptAside = std::string(std::istreambuf_iterator<char>(in), {}) == "this is not a database";
        }
    }
    EXPECT_TRUE(keptAside) << run.output;
    EXPECT_NE(run.output.find("it was moved aside as"), std::string::npos) << run.output;
    // The next start is a normal one.
    EXPECT_EQ(RunPetshop("--headless --frames 200 --data-dir " + dir.string()).exitCode, 0);
    std::filesystem::remove_all(dir);
}
