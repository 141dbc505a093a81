#pragma once
// Cancellation tokens in the C# style: a source cancels, tokens observe. An empty token never
// cancels. Cancelling runs the registered callbacks once, in order.
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace engine {

class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
};

namespace detail {
struct CancellationState {
    bool cancelled = false;
    int nextId = 1;
    std::vector<std::pair<int, std::function<void()>>> callbacks;
};
}  // namespace detail

class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }
    bool IsCancellationRequested() const { return state_ && state_->cancelled; }
    bool CanBeCanceled() const { return state_ != nullptr; }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceledException();
    }
    // Runs the callback when the token is cancelled (at once when it already is). Returns an
    // id for Unregister; 0 when the token can never cancel.
    int Register(std::function<void()> callback) const;
    void Unregister(int id) const;
    bool operator==(const CancellationToken& o) const { return state_ == o.state_; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::CancellationState> state_;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}
    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const { return state_->cancelled; }
    void Cancel();

private:
    std::shared_ptr<detail::CancellationState> state_;
};

// The token that tasks created on this thread pick up when they start (see Task.h). Scene
// objects run their bound tasks under their own token, so those tasks end with the object.
CancellationToken AmbientCancellationToken();

class CancellationScope {
public:
    explicit CancellationScope(CancellationToken token);
    ~CancellationScope();
    CancellationScope(const CancellationScope&) = delete;
    CancellationScope& operator=(const CancellationScope&) = delete;

private:
    CancellationToken previous_;
};

}  // namespace engine
