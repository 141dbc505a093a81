// Opening and closing a screen through the screen service: the additive scene load, the
// screen's set-up and open, the history, and the disposal with its scene unload, frame by
// frame on the headless engine.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "ui/framework/screens/CertainScreen.h"
#include "ui/framework/screens/FrameworkScreenScenes.h"
#include "ui/framework/screens/UISystem.h"

namespace {

using namespace Voredude::UI;

// One cycle; not inlined, so that scripts/callgrind-goals.sh can count its instructions.
[[gnu::noinline]] void OpenAndCloseOnce(engine::Engine& engine, UISystem& ui, const ScreenData* data) {
    auto open = ui.OpenScreenAsync<Screens::CertainScreen>(data, true, false);
    engine.RunUntil([&] { return open.IsCompleted(); }, 10);
    open.Result()->Return();
    engine.RunFrame();  // the dialog's scene goes
}

void BM_OpenAndCloseDialog(benchmark::State& state) {
    engine::Engine engine;
    Screens::FrameworkScreenScenes::Register();
    auto* ui = engine::GameObject::Create("UISystem")->AddComponent<UISystem>();
    const ScreenData* data = ScreenData::Load(Screens::FrameworkScreenScenes::CertainScreenAsset);
    for (auto _ : state) OpenAndCloseOnce(engine, *ui, data);
}
BENCHMARK(BM_OpenAndCloseDialog)->Unit(benchmark::kMicrosecond);

}  // namespace
