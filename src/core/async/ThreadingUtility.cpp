/*
 * Keeps the quit source and the main thread's id in one static object, built the first time a
 * method here needs it. Initialize has to be called on the main thread, because it records the
 * calling thread.
 */
#include "core/async/ThreadingUtility.h"

#include <memory>

#include "engine/core/Engine.h"

namespace ZizivodiVuruv::AsyncTools {

namespace {
struct QuitState {
    std::unique_ptr<engine::CancellationTokenSource> source =
        std::make_unique<engine::CancellationTokenSource>();
    std::thread::id mainThread = std::this_thread::get_id();
    engine::ScopedConnection quitting;
};
QuitState& State() {
    static QuitState state;
    return state;
}
}  // namespace

engine::CancellationToken ThreadingUtility::QuitToken() {
    return State().source->Token();
}

std::thread::id ThreadingUtility::MainThreadContext() {
    return State().mainThread;
}

void ThreadingUtility::Initialize(engine::Engine& engine) {
    auto& s = State();
    s.mainThread = std::this_thread::get_id();
    // Looks the source up when the signal fires, so it cancels the current one even after
    // ResetForTests has replaced it.
    s.quitting = engine.Quitting.Connect([] { State().source->Cancel(); });
}

void ThreadingUtility::ResetForTests() {
    auto& s = State();
    s.quitting.Disconnect();
    s.source = std::make_unique<engine::CancellationTokenSource>();
}

}  // namespace ZizivodiVuruv::AsyncTools
