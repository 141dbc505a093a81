// Layout and drawing of a UI screen of 500 nodes: 50 rows in a vertical group, each row a
// horizontal group with a rounded background, an icon, a label, a counter and a button.
// The aim is under 2 ms a frame for layout plus an offscreen draw. Every iteration is a frame of
// the engine, as in the game: a canvas lays out anew only when something changed since the last
// frame (and in the frame it appears), so BM_UiLayout measures the frame with its check, and the
// ...Forced variants the whole pass, as when every node changed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/IRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

struct Screen {
    Engine engine;
    Canvas* canvas = nullptr;
    std::vector<Text*> counters;
    int nodes = 0;

    Screen() {
        canvas = CreateCanvas("Canvas", engine.Scenes().ActiveScene());
        auto* list = CreateRect("List", &canvas->GetGameObject());
        list->Stretch();
        ++nodes;
        auto* column = list->GetGameObject().AddComponent<VerticalLayoutGroup>();
        column->SetPadding({20, 20, 20, 20});
        column->SetSpacing(4);
        column->SetChildForceExpandHeight(true);
        for (int row = 0; row < 50; ++row) {
            auto* r = CreateRect("Row" + std::to_string(row), &list->GetGameObject());
            auto* bg = r->GetGameObject().AddComponent<Image>();
            bg->SetColor({0.9f, 0.85f, 0.75f, 1});
            bg->SetCornerRadius(8);
            auto* h = r->GetGameObject().AddComponent<HorizontalLayoutGroup>();
            h->SetSpacing(10);
            h->SetPadding({8, 8, 2, 2});
            h->SetChildForceExpandWidth(false);
            auto add = [&](const std::string& name, float width) {
                auto* c = CreateRect(name, &r->GetGameObject());
                auto* le = c->GetGameObject().AddComponent<LayoutElement>();
                le->SetPreferredWidth(width);
                nodes++;
                return c;
            };
            auto* icon = add("Icon", 28);
            icon->GetGameObject().AddComponent<Image>()->SetColor({0.3f, 0.6f, 0.9f, 1});
            auto* label = add("Label", 420);
            auto* t = label->GetGameObject().AddComponent<Text>();
            t->SetFontSize(22);
            t->SetText("Row <b>" + std::to_string(row) + "</b> of the <color=#AA3300>list</color>");
            auto* counter = add("Counter", 160);
            auto* ct = counter->GetGameObject().AddComponent<Text>();
            ct->SetFontSize(22);
            ct->SetAlignment(TextAnchor::MiddleRight);
            ct->SetText("0");
            counters.push_back(ct);
            auto* button = add("Button", 200);
            auto* bi = button->GetGameObject().AddComponent<Image>();
            bi->SetColor({0.2f, 0.7f, 0.3f, 1});
            bi->SetCornerRadius(10);
            button->GetGameObject().AddComponent<Button>();
            auto* caption = CreateRect("Caption", &button->GetGameObject());
            caption->Stretch();
            auto* cap = caption->GetGameObject().AddComponent<Text>();
            cap->SetFontSize(20);
            cap->SetAlignment(TextAnchor::MiddleCenter);
            cap->SetText("Buy");
            auto* badge = add("Badge", 20);
            badge->GetGameObject().AddComponent<Image>()->SetColor({1, 0.3f, 0.3f, 1});
            auto* spacer = add("Spacer", 10);
            (void)spacer;
            auto* tag = add("Tag", 60);
            auto* tt = tag->GetGameObject().AddComponent<Text>();
            tt->SetFontSize(18);
            tt->SetText("new");
            nodes += 3;  // row, caption, and the row's own image counted with the row
        }
        // The frame the screen appears in lays it out; later frames compare first.
        engine.RunFrame();
    }
};

void BM_UiLayout(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) screen.engine.RunFrame();
    state.counters["nodes"] = screen.nodes;
}
BENCHMARK(BM_UiLayout)->Unit(benchmark::kMillisecond);

void BM_UiLayoutWithChangingCounters(benchmark::State& state) {
    Screen screen;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < screen.counters.size(); ++i)
            screen.counters[i]->SetText(std::to_string(frame * 37 + i));
        screen.engine.RunFrame();
    }
}
BENCHMARK(BM_UiLayoutWithChangingCounters)->Unit(benchmark::kMillisecond);

void BM_UiFrameOffscreen(benchmark::State& state) {
    Screen screen;
    OffscreenRenderer renderer;
    RenderSystem::DrawFrame(renderer);  // glyphs rasterised once
    for (auto _ : state) {
        screen.engine.RunFrame();
        RenderSystem::DrawFrame(renderer);
    }
    state.counters["drawCalls"] = renderer.DrawCalls();
}
BENCHMARK(BM_UiFrameOffscreen)->Unit(benchmark::kMillisecond);

// A frame in which the counters change: layout runs, and the changed texts are drawn glyph by
// glyph (their composed pictures are made only for text that stays).
void BM_UiFrameOffscreenWithChangingCounters(benchmark::State& state) {
    Screen screen;
    OffscreenRenderer renderer;
    RenderSystem::DrawFrame(renderer);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < screen.counters.size(); ++i)
            screen.counters[i]->SetText(std::to_string(frame * 37 + i));
        screen.engine.RunFrame();
        RenderSystem::DrawFrame(renderer);
    }
}
BENCHMARK(BM_UiFrameOffscreenWithChangingCounters)->Unit(benchmark::kMillisecond);

// The full layout pass, as when every node changed (the pass skipping is defeated).
void BM_UiLayoutForced(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        screen.canvas->SetLayoutDirty();
        screen.canvas->UpdateLayout();
    }
}
BENCHMARK(BM_UiLayoutForced)->Unit(benchmark::kMillisecond);

void BM_UiFrameNullRenderer(benchmark::State& state) {
    Screen screen;
    NullRenderer renderer;
    for (auto _ : state) {
        screen.engine.RunFrame();
        RenderSystem::DrawFrame(renderer);
    }
}
BENCHMARK(BM_UiFrameNullRenderer)->Unit(benchmark::kMillisecond);

// The same with a full layout pass in every frame.
void BM_UiFrameNullRendererForced(benchmark::State& state) {
    Screen screen;
    NullRenderer renderer;
    for (auto _ : state) {
        screen.canvas->SetLayoutDirty();
        screen.engine.RunFrame();
        RenderSystem::DrawFrame(renderer);
    }
}
BENCHMARK(BM_UiFrameNullRendererForced)->Unit(benchmark::kMillisecond);

// A ray cast into the screen in a frame of its own (the raycast lays out first, as drawing does,
// which finds nothing changed).
void BM_UiRaycast(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        screen.engine.RunFrame();
        benchmark::DoNotOptimize(EventSystem::Current().RaycastAll({700, 900}));
    }
}
BENCHMARK(BM_UiRaycast)->Unit(benchmark::kMillisecond);

}  // namespace
