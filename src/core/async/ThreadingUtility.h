#pragma once
// The process-wide quit signal: QuitToken is cancelled once, when the application starts
// quitting, so long-lived loops stop and quit-time teardown can skip its unsubscribing.
#include <thread>

#include "engine/core/Cancellation.h"

namespace engine {
class Engine;
}

namespace ZizivodiVuruv::AsyncTools {

class ThreadingUtility {
public:
    static engine::CancellationToken QuitToken();
    // The main thread, captured at start-up (tasks resume only there).
    static std::thread::id MainThreadContext();
    // Called once when the game starts: remembers the main thread and cancels QuitToken when
    // the engine starts quitting.
    static void Initialize(engine::Engine& engine);
    // A fresh, uncancelled token (tests run many engines in one process).
    static void ResetForTests();
};

}  // namespace ZizivodiVuruv::AsyncTools
