#pragma once
// The game's start: registers the scenes, loads the boot scene and runs the engine, windowed
// or headless. Play tests drive the same start frame by frame with BeginGame and EndGame.
#include <functional>
#include <optional>

namespace engine {
class Engine;
}

namespace Voredude::Startup {

struct GameOptions {
    // Run this many frames, then quit; none: run until the game quits (or the window closes).
    std::optional<long> frames;
    // Called once the boot scene is loading, before the first frame (the test player starts here).
    std::function<void(engine::Engine&)> onBegun;
    // Called after the last frame, before the game is taken down (the scene dump reads it here).
    std::function<void(engine::Engine&)> onFinished;
};

// Registers every scene of start-up and loads the boot scene; the next frames run the boot.
void BeginGame(engine::Engine& engine);
// Takes down every service start-up made; call it before the engine goes away.
void EndGame();
// BeginGame, the frames, EndGame. Returns the engine's exit code, or 1 when the game could not
// start. A headless run ends as soon as the start failed: nobody is there to read the message.
int RunGame(engine::Engine& engine, const GameOptions& options);
// Whether the boot gave up and shows its failure message.
bool StartFailed();
// Exit code 1 when the start failed, else the engine's own.
int ExitCodeOf(const engine::Engine& engine);

}  // namespace Voredude::Startup
