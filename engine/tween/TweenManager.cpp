#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine::tween {

// Lives inside the engine's late hook; the engine destroys it with its hooks, which tells
// the manager that the engine (and everything its tweens touch) is gone.
struct TweenManager::Binding {
    Binding(TweenManager* m, uint64_t g) : manager(m), generation(g) {}
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;
    ~Binding() { manager->EngineGone(generation); }
    TweenManager* manager;
    uint64_t generation;
};

TweenManager& TweenManager::Instance() {
    static TweenManager manager;
    return manager;
}

void TweenManager::Bind(Engine& engine) {
    AbandonAll();
    hook_.Disconnect();
    engine_ = &engine;
    auto binding = std::make_shared<Binding>(this, ++generation_);
    hook_ = engine.AddLateUpdate([binding] {
        Engine* e = binding->manager->engine_;
        if (e) binding->manager->Update(e->DeltaTime(), e->UnscaledDeltaTime());
    });
}

void TweenManager::EngineGone(uint64_t generation) {
    if (generation != generation_) return;
    engine_ = nullptr;
    AbandonAll();
}

void TweenManager::AbandonAll() {
    auto tweens = std::move(tweens_);
    auto added = std::move(added_);
    tweens_.clear();
    added_.clear();
    for (auto* list : {&tweens, &added}) {
        for (auto& t : *list) {
            t->Abandon();
            t->Release();
        }
    }
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
    Engine* engine = Engine::Current();
    if (!engine) throw std::logic_error("Tweens need a running engine");
    if (engine != engine_ || !hook_.Connected()) Bind(*engine);
    added_.push_back(std::move(tween));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    tweens_.insert(tweens_.end(), std::make_move_iterator(added_.begin()),
                   std::make_move_iterator(added_.end()));
    added_.clear();
    // Tweens made from here on wait in added_; the list walked here does not change.
    for (size_t i = 0, n = tweens_.size(); i < n; ++i) {
        detail::TweenCore* t = tweens_[i].get();
        if (!t->IsActive() || t->IsNested()) continue;
        try {
            t->Advance(t->unscaled ? unscaledDeltaTime : deltaTime);
        } catch (const std::exception& e) {
            Log::Exception(e);
            t->KillInternal();
        }
    }
    // Ended tweens let go of their callables here, outside any callback; tweens that joined
    // a sequence now belong to it.
    std::erase_if(tweens_, [](const std::shared_ptr<detail::TweenCore>& t) {
        if (t->IsNested()) return true;
        if (t->IsActive()) return false;
        t->Release();
        return true;
    });
}

template <typename F>
int TweenManager::ForEachActiveRoot(F&& f) {
    int count = 0;
    // By index and by copy: a callback may add tweens while this runs.
    for (auto* list : {&tweens_, &added_}) {
        for (size_t i = 0; i < list->size(); ++i) {
            std::shared_ptr<detail::TweenCore> t = (*list)[i];
            if (!t->IsActive() || t->IsNested()) continue;
            if (f(*t)) ++count;
        }
    }
    return count;
}

int TweenManager::KillAll(bool complete) {
    return ForEachActiveRoot([&](detail::TweenCore& t) {
        t.Kill(complete);
        return true;
    });
}

int TweenManager::KillByTarget(const void* target, bool complete) {
    if (!target) return 0;
    return ForEachActiveRoot([&](detail::TweenCore& t) {
        if (t.target != target) return false;
        t.Kill(complete);
        return true;
    });
}

int TweenManager::CompleteByTarget(const void* target, bool withCallbacks) {
    if (!target) return 0;
    return ForEachActiveRoot([&](detail::TweenCore& t) {
        if (t.target != target || t.IsComplete() || t.loops < 0) return false;
        t.Complete(withCallbacks);
        return true;
    });
}

int TweenManager::ActiveCount() const {
    int count = 0;
    for (auto* list : {&tweens_, &added_}) {
        for (auto& t : *list) {
            if (t->IsActive() && !t->IsNested()) ++count;
        }
    }
    return count;
}

}  // namespace engine::tween
