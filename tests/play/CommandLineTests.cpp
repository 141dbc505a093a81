// Runs the real executable the way a player or a check script would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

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

namespace {
// Width and height from a PNG file's header; {0, 0} when it is not a PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
    if (header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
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
    auto run =
        RunPetshop("--screenshot " + png.string() + " --frames 600 --data-dir " + (dir / "data").string(),
                   "PETSHOP_CONNECTIVITY_URL=http://127.0.0.1:9/generate_204");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(PngSize(png), (std::pair<uint32_t, uint32_t>{1080, 1920}));
    EXPECT_NE(run.output.find("Start-up finished"), std::string::npos) << run.output;
    std::filesystem::remove_all(dir);
}
