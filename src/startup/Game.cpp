#include "startup/Game.h"

#include "core/async/ThreadingUtility.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "startup/ServicesInitializator.h"
#include "startup/StartupScenes.h"

namespace Voredude::Startup {

void BeginGame(engine::Engine& engine) {
    ZizivodiVuruv::AsyncTools::ThreadingUtility::Initialize(engine);
    engine::AudioDevice::Open(engine.IsHeadless());
    Master::Startup::StartupScenes::Register();
    engine.Scenes().LoadSceneAsync(Master::Startup::StartupScenes::Boot, engine::LoadSceneMode::Single);
}

void EndGame() {
    Master::Base::ServicesInitializator::Shutdown();
}

int RunGame(engine::Engine& engine, const GameOptions& options) {
    BeginGame(engine);
    if (options.frames) {
        for (long i = 0; i < *options.frames && !engine.IsQuitting(); ++i) engine.RunFrame();
        if (!engine.IsQuitting()) engine.Quit();
    } else {
        engine.Run();
    }
    EndGame();
    return engine.ExitCode();
}

}  // namespace Voredude::Startup
