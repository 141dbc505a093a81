// Cost of one event dispatch on the bus.
#include <benchmark/benchmark.h>

#include <array>

#include "core/CoreEvents.h"
#include "core/KVEventManager.h"

namespace {

// Ten listeners on a local bus each count a pause event, so one iteration times a single dispatch
// that reaches ten handlers.
struct CountingListener {
    void OnPause(Voredude::Events::PauseEvent*) { ++count; }
    int count = 0;
};

void BM_DispatchOneEventToTenListeners(benchmark::State& state) {
    Voredude::KVEventManager bus;
    std::array<CountingListener, 10> listeners;
    for (auto& l : listeners)
        bus.AddEventListener<Voredude::Events::PauseEvent>(&l, &CountingListener::OnPause);
    Voredude::Events::PauseEvent pause;
    for (auto _ : state) {
        bus.DispatchEvent(pause);
        // Makes the compiler assume memory is read here, so counter writes cannot be merged across
        // iterations.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listeners[0].count);
}
BENCHMARK(BM_DispatchOneEventToTenListeners);

}  // namespace
