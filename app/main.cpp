// Starts the game: reads the command line, builds the engine with a window or headless, and
// runs frames until the window closes or the requested number of frames has run. With
// --screenshot the frames run headless and the last one is drawn offscreen into a PNG of the
// design size, so screens can be checked where there is no display.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "core/GameIdentity.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/SceneDump.h"
#include "engine/ui/SdlPointerInput.h"
#include "engine/ui/SdlTextInput.h"
#include "persistence/DataFolderLock.h"
#include "qa/AutoPlayClock.h"
#include "qa/AutoPlayer.h"
#include "startup/Game.h"

namespace {

struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::string dataDir;
    std::optional<unsigned long long> seed;
    std::string screenshot;
    std::string dumpScene;
    std::optional<Voredude::QA::AutoPlayMode> autoplay;
};

void PrintUsage() {
    std::puts(
        "Usage: petshop [options]\n"
        "  --headless        run without a window or audio device, for checks and scripts\n"
        "                    (nothing is shown; without --frames it runs until interrupted)\n"
        "  --frames N        run N frames, then quit\n"
        "  --data-dir DIR    folder for the save and preferences\n"
        "  --seed N          seed for the random numbers (0 to 18446744073709551615)\n"
        "  --screenshot FILE run headless, then draw the last frame offscreen into a PNG\n"
        "                    (1080x1920; after --frames N frames, 1 by default)\n"
        "  --dump-scene FILE after the last frame, write every scene object (components,\n"
        "                    rectangles, sorting, drawn or not) as JSON; a test tool\n"
        "  --autoplay [idle] the test player plays level after level by tapping, as a\n"
        "                    person would; with idle it taps only the buttons between levels\n"
        "  --help            show this text");
}

enum class NumberError { None, NotANumber, TooLarge };

// A whole number from 0 to `maximum`, digits only (no sign, no blanks).
NumberError ParseNumber(const char* text, unsigned long long maximum, unsigned long long& out) {
    if (!text || !*text) return NumberError::NotANumber;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return NumberError::NotANumber;
    }
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(text, &end, 10);
    if (errno == ERANGE || v > maximum) return NumberError::TooLarge;
    if (!end || *end != '\0') return NumberError::NotANumber;
    out = v;
    return NumberError::None;
}

// Returns an exit code when the program should stop at once.
std::optional<int> Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // The option's value, or null after one line saying it is missing.
        auto value = [&](const char* name, const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "petshop: %s needs %s\n", name, what);
                return nullptr;
            }
            return argv[++i];
        };
        auto number = [&](const char* name, unsigned long long maximum, unsigned long long& out) -> bool {
            const char* v = value(name, "a whole number");
            if (!v) return false;
            switch (ParseNumber(v, maximum, out)) {
                case NumberError::None:
                    return true;
                case NumberError::TooLarge:
                    std::fprintf(stderr, "petshop: %s %s is too large (at most %llu)\n", name, v, maximum);
                    return false;
                case NumberError::NotANumber:
                    break;
            }
            std::fprintf(stderr, "petshop: %s takes a whole number from 0 to %llu, not '%s'\n", name, maximum,
                         v);
            return false;
        };
        unsigned long long n = 0;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            if (!number("--frames", static_cast<unsigned long long>(std::numeric_limits<long>::max()), n))
                return 2;
            o.frames = static_cast<long>(n);
        } else if (arg == "--data-dir") {
            const char* v = value("--data-dir", "a folder");
            if (!v) return 2;
            if (!*v) {
                std::fprintf(stderr, "petshop: --data-dir needs a folder, not an empty name\n");
                return 2;
            }
            o.dataDir = v;
        } else if (arg == "--seed") {
            if (!number("--seed", std::numeric_limits<unsigned long long>::max(), n)) return 2;
            o.seed = n;
        } else if (arg == "--screenshot") {
            const char* v = value("--screenshot", "a file name");
            if (!v) return 2;
            if (!*v) {
                std::fprintf(stderr, "petshop: --screenshot needs a file name, not an empty name\n");
                return 2;
            }
            o.screenshot = v;
        } else if (arg == "--dump-scene") {
            const char* v = value("--dump-scene", "a file name");
            if (!v) return 2;
            if (!*v) {
                std::fprintf(stderr, "petshop: --dump-scene needs a file name, not an empty name\n");
                return 2;
            }
            o.dumpScene = v;
        } else if (arg == "--autoplay") {
            o.autoplay = Voredude::QA::AutoPlayMode::Play;
            // An optional mode word follows; anything else is the next option.
            if (i + 1 < argc) {
                if (auto mode = Voredude::QA::ParseAutoPlayMode(argv[i + 1])) {
                    o.autoplay = mode;
                    ++i;
                } else if (argv[i + 1][0] != '-') {
                    std::fprintf(stderr, "petshop: --autoplay takes 'play' or 'idle', not '%s'\n",
                                 argv[i + 1]);
                    return 2;
                }
            }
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

// Whether the folder of a file to write exists; says so when it does not.
bool FolderExists(const std::string& option, const std::string& name) {
    std::filesystem::path file(name);
    std::error_code ec;
    if (file.has_parent_path() && !std::filesystem::is_directory(file.parent_path(), ec)) {
        std::fprintf(stderr, "petshop: cannot write the %s: folder '%s' does not exist\n", option.c_str(),
                     file.parent_path().string().c_str());
        return false;
    }
    return true;
}

// The scene census of --dump-scene, after the last frame.
bool DumpScene(engine::Engine& engine, const Options& options) {
    if (options.dumpScene.empty()) return true;
    std::string error;
    if (!engine::SceneDump::Write(engine.Scenes(), static_cast<long>(engine.FrameCount()), options.dumpScene,
                                  error)) {
        std::fprintf(stderr, "petshop: cannot write the scene dump '%s': %s\n", options.dumpScene.c_str(),
                     error.c_str());
        return false;
    }
    engine::Log::Info("Scene dump written to '" + options.dumpScene + "'");
    return true;
}

// A test player's run keeps the game's own wall clock (see AutoPlayClock): one for the process,
// installed for its whole life; none without the test player.
Voredude::QA::AutoPlayClock* AutoPlayClockOf(const Options& options) {
    if (!options.autoplay) return nullptr;
    static Voredude::QA::AutoPlayClock clock(engine::Folders::PersistentDataPath());
    static engine::ScopedClockOverride installed(clock);
    return &clock;
}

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
    if (options.autoplay)
        Voredude::QA::AutoPlayer::Start(engine, *options.autoplay, AutoPlayClockOf(options));
    engine.RunFrames(static_cast<int>(options.frames.value_or(1)));
    engine::OffscreenRenderer renderer;
    engine::RenderSystem::DrawFrame(renderer);
    bool written = renderer.SavePng(file.string());
    const bool dumped = DumpScene(engine, options);
    engine.Quit();
    Voredude::Startup::EndGame();
    if (!written) {
        std::fprintf(stderr, "petshop: cannot write the screenshot '%s'\n", file.string().c_str());
        return 1;
    }
    engine::Log::Info("Screenshot written to '" + file.string() + "'");
    if (!dumped) return 1;
    return Voredude::Startup::ExitCodeOf(engine);
}

int main(int argc, char** argv) {
    // Before anything asks for a folder, a setting or the screen size.
    Voredude::ApplyGameIdentity();
    Options options;
    if (auto code = Parse(argc, argv, options)) return *code;
    if (!options.dataDir.empty()) engine::Folders::SetPersistentDataPath(options.dataDir);
    if (options.seed) engine::Random::Default().Seed(*options.seed);
    // A second game on one data folder would overwrite the first one's progress.
    using ZizivodiVuruv::Database::DataFolderLock;
    DataFolderLock::Result lockResult;
    std::string lockError;
    auto dataFolderLock =
        DataFolderLock::TryAcquire(engine::Folders::PersistentDataPath(), lockResult, lockError);
    if (lockResult == DataFolderLock::Result::HeldByAnotherProcess) {
        std::fprintf(stderr, "petshop: %s; close it first, or start this one with another --data-dir.\n",
                     lockError.c_str());
        return 4;
    }
    std::error_code folderError;
    if (!dataFolderLock &&
        std::filesystem::is_directory(engine::Folders::PersistentDataPath(), folderError)) {
        // Without the lock a second game could write the same save; better not to start. (A
        // data folder that is no folder at all is left for the start to report.)
        std::fprintf(stderr, "petshop: %s; the game does not start without the data folder's lock.\n",
                     lockError.c_str());
        return 1;
    }
    // Copies of a save that killed runs left in the temporary folder go now, not when a later
    // run happens to need a temporary folder.
    engine::Folders::RemoveLeftoverTemporaryFolders();
    // Characters, pets and icons are emoji pictures, known to texts by name from the start; each
    // is rasterised when a renderer first draws it (a headless run draws none).
    engine::EmojiSprites::RegisterAll();
    if (!options.dumpScene.empty() && !FolderExists("scene dump", options.dumpScene)) return 1;
    if (!options.screenshot.empty()) return RunScreenshot(options);

    std::unique_ptr<engine::IPlatform> platform;
    std::unique_ptr<engine::ui::SdlPointerInput> pointerInput;
    std::unique_ptr<engine::ui::SdlTextInput> textInput;
    if (!options.headless) {
        try {
            auto window = std::make_unique<engine::SdlPlatform>("Pet Shop");
            pointerInput = std::make_unique<engine::ui::SdlPointerInput>(*window);
            textInput = std::make_unique<engine::ui::SdlTextInput>(*window);
            platform = std::move(window);
        } catch (const engine::NoDisplayError& e) {
            std::fprintf(stderr,
                         "petshop: cannot open a window: %s.\n"
                         "The game needs a display to be played. --headless runs it without one for "
                         "checks, showing nothing; --screenshot FILE draws a frame into a PNG.\n",
                         e.what());
            return 3;
        }
    } else if (!options.frames) {
        std::fprintf(stderr, "petshop: running headless until interrupted (Ctrl+C); --frames N stops it\n");
    }

    engine::Engine engine({}, std::move(platform));
    Voredude::Startup::GameOptions game;
    game.frames = options.frames;
    if (options.autoplay) {
        auto mode = *options.autoplay;
        auto* clock = AutoPlayClockOf(options);
        game.onBegun = [mode, clock](engine::Engine& e) { Voredude::QA::AutoPlayer::Start(e, mode, clock); };
    }
    bool dumped = true;
    if (!options.dumpScene.empty())
        game.onFinished = [&options, &dumped](engine::Engine& e) { dumped = DumpScene(e, options); };
    const int code = Voredude::Startup::RunGame(engine, game);
    return dumped ? code : (code != 0 ? code : 1);
}
