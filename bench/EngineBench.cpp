// Frame-loop costs: updating many live behaviours, and resuming many waiting tasks.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"

namespace {

// Adds one to a shared total on each update. The pointer is borrowed, so the int must outlive the
// updates.
struct Counter : engine::Behaviour {
    int* total;
    explicit Counter(int* t) : total(t) {}
    void Update(float) override { ++*total; }
};

void BM_Update10000Behaviours(benchmark::State& state) {
    engine::Engine engine;
    int total = 0;
    for (int i = 0; i < 10000; ++i) engine::GameObject::Create("B")->AddComponent<Counter>(&total);
    // Runs the first frame outside the timed loop, so one-off start work is not measured.
    engine.RunFrame();  // Start
    for (auto _ : state) engine.RunFrame();
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Update10000Behaviours)->Unit(benchmark::kMicrosecond);

// The counter goes up only once the task is resumed, through a pointer that must stay valid until
// then.
engine::Task<> WaitOneFrame(int* resumed) {
    co_await engine::NextFrame();
    ++*resumed;
}

void BM_Resume10000WaitingTasks(benchmark::State& state) {
    engine::Engine engine;
    int resumed = 0;
    // Declared after the engine and the counter, so the tasks are destroyed before either.
    std::vector<engine::Task<>> tasks;
    tasks.reserve(10000);
    for (auto _ : state) {
        // Dropping the previous batch and creating the next are kept off the clock, leaving the
        // frame as the timed work.
        state.PauseTiming();
        tasks.clear();
        for (int i = 0; i < 10000; ++i) tasks.push_back(WaitOneFrame(&resumed));
        state.ResumeTiming();
        engine.RunFrame();
    }
    benchmark::DoNotOptimize(resumed);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Resume10000WaitingTasks)->Unit(benchmark::kMicrosecond);

}  // namespace
