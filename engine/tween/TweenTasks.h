#pragma once
// Awaiting tweens: what Tween.h only declares, for code that waits for a tween to end (the task
// machinery stays out of the many files that only start tweens).
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

template <typename Self>
Task<> TweenHandle<Self>::AsTask() const {
    return core_ ? core_->CompletionTask() : CompletedTask();
}

// Completes when the tween completes or is killed.
inline Task<> AwaitCompletion(const Tween& tween) {
    return tween.AsTask();
}

}  // namespace engine::tween
