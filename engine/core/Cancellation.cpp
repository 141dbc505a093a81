/*
 * Implements registration and cancelling on the state that a source and its tokens share, plus a
 * per-thread ambient token that scopes replace and restore. Scopes must therefore end in reverse
 * order on the thread that opened them.
 */
#include "engine/core/Cancellation.h"

#include <algorithm>

namespace engine {

namespace {
thread_local CancellationToken g_ambient;
}

int CancellationToken::Register(std::function<void()> callback) const {
    if (!state_) return 0;
    if (state_->cancelled) {
        callback();
        return 0;
    }
    int id = state_->nextId++;
    state_->callbacks.emplace_back(id, std::move(callback));
    return id;
}

void CancellationToken::Unregister(int id) const {
    if (!state_ || id == 0) return;
    auto& cbs = state_->callbacks;
    cbs.erase(std::remove_if(cbs.begin(), cbs.end(), [id](const auto& p) { return p.first == id; }),
              cbs.end());
}

void CancellationTokenSource::Cancel() {
    if (state_->cancelled) return;
    state_->cancelled = true;
    // The list is moved out first, so a callback that registers or unregisters cannot disturb the
    // iteration; a late Register sees the flag and runs at once.
    auto callbacks = std::move(state_->callbacks);
    state_->callbacks.clear();
    for (auto& [id, cb] : callbacks) cb();
}

CancellationToken AmbientCancellationToken() {
    return g_ambient;
}

CancellationScope::CancellationScope(CancellationToken token) : previous_(g_ambient) {
    g_ambient = std::move(token);
}

CancellationScope::~CancellationScope() {
    g_ambient = std::move(previous_);
}

}  // namespace engine
