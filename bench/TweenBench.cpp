// One frame of the tween manager with 10,000 tweens running.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/TweenManager.h"

using namespace engine;
using namespace engine::tween;

namespace {
// All three benchmarks share this count; it must stay a multiple of 4, because BM_UpdateSequences
// fills values in groups of four.
constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;
}  // namespace

static void BM_UpdateFloatTweens(benchmark::State& state) {
    Engine engine;
    // Sized once and never resized: the tweens' lambdas keep raw pointers to its elements, which a
    // reallocation would leave dangling.
    std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        // End values cycle from 1 to 1.6 and eases from 1 to 31, so one update mixes many curves;
        // i = 8 gives 1.1 and ease 9.
        To([v] { return *v; }, [v](float x) { *v = x; }, 1, 1 + (i % 7) * 0.1f)
            .SetEase(static_cast<Ease>(1 + i % 31))
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        TweenManager::Instance().Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
    // Must run while values still exists, since the setters write into it.
    KillAll();
}
BENCHMARK(BM_UpdateFloatTweens);

static void BM_UpdateObjectMoves(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < kTweens; ++i) {
        auto* object = GameObject::Create("Mover");
        MoveLocal(object, Vector3(10, 5, 0), 2).SetLoops(-1, LoopType::Yoyo);
    }
    // Updating the manager directly keeps the rest of an engine frame out of the timing.
    for (auto _ : state) TweenManager::Instance().Update(kFrame, kFrame);
    state.SetItemsProcessed(state.iterations() * kTweens);
    KillAll();
}
BENCHMARK(BM_UpdateObjectMoves);

// 2,500 sequences of four tweens each: 10,000 tweens driven through their sequences.
static void BM_UpdateSequences(benchmark::State& state) {
    Engine engine;
    std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; i += 4) {
        auto s = NewSequence();
        for (int k = 0; k < 4; ++k) {
            float* v = &values[i + k];
            // Four quarter-second tweens in a row make a one-second cycle, about 60 updates.
            s.Append(To([v] { return *v; }, [v](float x) { *v = x; }, 1, 0.25f));
        }
        s.SetLoops(-1, LoopType::Restart);
    }
    for (auto _ : state) {
        TweenManager::Instance().Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    // Counts tweens, not sequences, so the rate compares with the other benchmarks.
    state.SetItemsProcessed(state.iterations() * kTweens);
    KillAll();
}
BENCHMARK(BM_UpdateSequences);
