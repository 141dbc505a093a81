#pragma once
// Holds every running root tween and moves them once per frame.
//
// The manager binds itself to the running engine the first time a tween is made: it adds a
// late hook (engine::Engine::AddLateUpdate), so tweens move after every behaviour's Update and
// LateUpdate and right before destroyed objects are removed and the frame is rendered. A
// tween made before that step of a frame (between frames, or in an Update) moves by that
// frame's delta already; one made during the tween step itself (in a tween callback) starts
// moving in the next frame. When the engine goes away its tweens end with it: no callbacks,
// and whoever awaits them sees a cancellation.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/tween/TweenCore.h"

namespace engine {
class Engine;
}

namespace engine::tween {

class TweenManager {
public:
    static TweenManager& Instance();

    // Registers a new root tween with the running engine (throws std::logic_error without one).
    void Add(std::shared_ptr<detail::TweenCore> tween);
    // The per-frame step: moves every playing root tween by the scaled or unscaled delta.
    void Update(float deltaTime, float unscaledDeltaTime);

    int KillAll(bool complete);
    int KillByTarget(const void* target, bool complete);
    int CompleteByTarget(const void* target, bool withCallbacks);
    // Root tweens and sequences that are still alive (completed ones kept by SetAutoKill(false) count).
    int ActiveCount() const;

private:
    struct Binding;
    TweenManager() = default;
    void Bind(Engine& engine);
    void EngineGone(uint64_t generation);
    void AbandonAll();
    template <typename F>
    int ForEachActiveRoot(F&& f);

    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    std::vector<std::shared_ptr<detail::TweenCore>> added_;  // made since the last step began
    Engine* engine_ = nullptr;
    Connection hook_;
    uint64_t generation_ = 0;
};

}  // namespace engine::tween
