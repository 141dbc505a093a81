#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Signal.h"

using engine::Signal;

// A handler may destroy the very signal that calls it (an owner torn down by its own event):
// the call ends there, the handlers after it are not run, nothing touches the dead signal.
TEST(Signal, AHandlerMayDestroyTheSignalThatCallsIt) {
    auto signal = std::make_unique<Signal<int>>();
    std::vector<int> seen;
    signal->Connect([&](int v) { seen.push_back(v); });
    signal->Connect([&](int v) {
        seen.push_back(v * 10);
        signal.reset();
    });
    signal->Connect([&](int v) { seen.push_back(v * 100); });
    auto* raw = signal.get();
    raw->Emit(3);
    EXPECT_EQ(signal, nullptr);
    EXPECT_EQ(seen, (std::vector<int>{3, 30}));
}

TEST(Signal, HandlersAddedOrRemovedDuringACallTakeEffectAfterIt) {
    Signal<> signal;
    std::vector<char> seen;
    engine::Connection second;
    signal.Connect([&] {
        seen.push_back('a');
        second.Disconnect();
        signal.Connect([&] { seen.push_back('c'); });
    });
    second = signal.Connect([&] { seen.push_back('b'); });
    signal.Emit();
    EXPECT_EQ(seen, (std::vector<char>{'a'}));
    EXPECT_FALSE(second.Connected());
    seen.clear();
    signal.Emit();
    EXPECT_EQ(seen, (std::vector<char>{'a', 'c'}));
    EXPECT_EQ(signal.HandlerCount(), 3u);
}
