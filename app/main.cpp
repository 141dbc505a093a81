// Starts the game: reads the command line, builds the engine with a window or headless, and
// runs frames until the window closes or the requested number of frames has run. With
// --screenshot the frames run headless and the last one is drawn offscreen into a PNG of the
// design size, so screens can be checked where there is no display.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/SdlPointerInput.h"
#include "startup/Game.h"

namespace {

struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::string dataDir;
    std::optional<unsigned long long> seed;
    std::string screenshot;
};

void PrintUsage() {
    std::puts(
        "Usage: petshop [options]\n"
        "  --headless        run without a window or audio device\n"
        "  --frames N        run N frames, then quit\n"
        "  --data-dir DIR    folder for the save and preferences\n"
        "  --seed N          seed for the random numbers\n"
        "  --screenshot FILE run headless, then draw the last frame offscreen into a PNG\n"
        "                    (1080x1920; after --frames N frames, 1 by default)\n"
        "  --help            show this text");
}

bool ParseNumber(const char* text, long long& out) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || !end || *end != '\0' || v < 0) return false;
    out = v;
    return true;
}

// Returns an exit code when the program should stop at once.
std::optional<int> Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "petshop: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        long long n = 0;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            const char* v = value("--frames");
            if (!v || !ParseNumber(v, n)) {
                std::fprintf(stderr, "petshop: --frames takes a whole number\n");
                return 2;
            }
            o.frames = static_cast<long>(n);
        } else if (arg == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return 2;
            o.dataDir = v;
        } else if (arg == "--seed") {
            const char* v = value("--seed");
            if (!v || !ParseNumber(v, n)) {
                std::fprintf(stderr, "petshop: --seed takes a whole number\n");
                return 2;
            }
            o.seed = static_cast<unsigned long long>(n);
        } else if (arg == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v || !*v) {
                std::fprintf(stderr, "petshop: --screenshot takes a file name\n");
                return 2;
            }
            o.screenshot = v;
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        } else {
            std::fprintf(stderr, "petshop: unknown option '%s'\n", arg.c_str());
            PrintUsage();
            return 2;
        }
    }
    return std::nullopt;
}

}  // namespace

// Runs the frames headless and writes the last one as a PNG.
int RunScreenshot(const Options& options) {
    std::filesystem::path file(options.screenshot);
    std::error_code ec;
    if (file.has_parent_path() && !std::filesystem::is_directory(file.parent_path(), ec)) {
        std::fprintf(stderr, "petshop: cannot write the screenshot: folder '%s' does not exist\n",
                     file.parent_path().string().c_str());
        return 1;
    }
    engine::Engine engine;
    Voredude::Startup::BeginGame(engine);
    engine.RunFrames(static_cast<int>(options.frames.value_or(1)));
    engine::OffscreenRenderer renderer;
    engine::RenderSystem::DrawFrame(renderer);
    bool written = renderer.SavePng(file.string());
    engine.Quit();
    Voredude::Startup::EndGame();
    if (!written) {
        std::fprintf(stderr, "petshop: cannot write the screenshot '%s'\n", file.string().c_str());
        return 1;
    }
    engine::Log::Info("Screenshot written to '" + file.string() + "'");
    return engine.ExitCode();
}

int main(int argc, char** argv) {
    Options options;
    if (auto code = Parse(argc, argv, options)) return *code;
    if (!options.dataDir.empty()) engine::Folders::SetPersistentDataPath(options.dataDir);
    if (options.seed) engine::Random::Default().Seed(*options.seed);
    // Characters, pets and icons are emoji pictures: rendered once, for windowed, headless and
    // offscreen runs alike.
    engine::EmojiSprites::Preload();
    if (!options.screenshot.empty()) return RunScreenshot(options);

    std::unique_ptr<engine::IPlatform> platform;
    std::unique_ptr<engine::ui::SdlPointerInput> pointerInput;
    if (!options.headless) {
        try {
            auto window = std::make_unique<engine::SdlPlatform>("Pet Shop");
            pointerInput = std::make_unique<engine::ui::SdlPointerInput>(*window);
            platform = std::move(window);
        } catch (const engine::NoDisplayError& e) {
            std::fprintf(stderr,
                         "petshop: cannot open a window: %s.\n"
                         "Run with --headless to play without a window.\n",
                         e.what());
            return 3;
        }
    }

    engine::Engine engine({}, std::move(platform));
    Voredude::Startup::GameOptions game;
    game.frames = options.frames;
    return Voredude::Startup::RunGame(engine, game);
}
