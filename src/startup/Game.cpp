/*
 * Plays the game once, from start-up to exit code. RunGame strings the steps together: BeginGame
 * sets the process up and asks for the boot scene, the loop drives the engine one frame at a time,
 * and EndGame takes the services and bundles down again. A failed start is read from
 * StartupFailureView, both to stop a headless loop early and to choose the exit code.
 */
#include "startup/Game.h"

#include "QAOption.h"
#include "content/BundleResources.h"
#include "core/GameIdentity.h"
#include "core/async/ThreadingUtility.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "startup/ServicesInitializator.h"
#include "startup/StartupFailureView.h"
#include "startup/StartupScenes.h"
#if PETSHOP_QA
#include "qatools/panel/QAToolsPanelWindow.h"
#endif

namespace Voredude::Startup {

void BeginGame(engine::Engine& engine) {
    ApplyGameIdentity();
    ZizivodiVuruv::AsyncTools::ThreadingUtility::Initialize(engine);
    engine::AudioDevice::Open(engine.IsHeadless());
    Master::Startup::StartupScenes::Register();
    engine.Scenes().LoadSceneAsync(Master::Startup::StartupScenes::Boot, engine::LoadSceneMode::Single);
#if PETSHOP_QA
    // The testers' panel, hidden until three corner presses (or F1) open it.
    QAToolsPanel::QAToolsPanelWindow::Install();
#endif
}

void EndGame() {
    Master::Base::ServicesInitializator::Shutdown();
    // The next game in this process (a play test's restart) reads its bundles afresh.
    ZizivodiVuruv::AssetBundleSimplified::BundleResources::Release();
}

bool StartFailed() {
    return Master::Startup::StartupFailureView::IsShown();
}

int ExitCodeOf(const engine::Engine& engine) {
    // A failed start only replaces a 0: an engine exit code of 3 stays 3.
    return StartFailed() && engine.ExitCode() == 0 ? 1 : engine.ExitCode();
}

int RunGame(engine::Engine& engine, const GameOptions& options) {
    BeginGame(engine);
    if (options.onBegun) options.onBegun(engine);
    const bool headless = engine.IsHeadless();
    // With `frames` set to 0 the body never runs, yet both callbacks are still called.
    for (long i = 0; !engine.IsQuitting() && (!options.frames || i < *options.frames); ++i) {
        engine.RunFrame();
        if (headless && StartFailed()) break;
    }
    if (options.onFinished) options.onFinished(engine);
    if (!engine.IsQuitting()) engine.Quit();
    EndGame();
    return ExitCodeOf(engine);
}

}  // namespace Voredude::Startup
