// Runs the real executable the way a player or a check script would.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct Run {
    int exitCode;
    std::string output;
};

Run RunPetshop(const std::string& args, const std::string& env = "") {
    std::string command = env + " " + PETSHOP_EXECUTABLE + " " + args + " 2>&1";
    Run run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::filesystem::path FreshFolder(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("petshop-play-" + name + "-" + std::to_string(::getpid()));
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
    auto run = RunPetshop("--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
}

TEST(CommandLine, BadOptionsAreRefused) {
    for (const char* args : {"--frames", "--frames abc", "--seed -1", "--bogus"}) {
        auto run = RunPetshop(std::string("--headless ") + args);
        EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.output;
    }
}
