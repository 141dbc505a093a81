#pragma once
// Multicast callbacks in place of C# events. Handlers run in the order they were connected,
// on a snapshot of the handler list, so connecting or disconnecting inside a call is safe.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Connection {
public:
    Connection() = default;
    bool Connected() const {
        auto s = slot_.lock();
        return s && s->alive;
    }
    void Disconnect() {
        if (auto s = slot_.lock()) s->alive = false;
    }

private:
    template <typename...>
    friend class Signal;
    struct SlotState {
        bool alive = true;
    };
    explicit Connection(std::weak_ptr<SlotState> slot) : slot_(std::move(slot)) {}
    std::weak_ptr<SlotState> slot_;
};

// Disconnects when it goes out of scope.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : c_(std::move(c)) {}  // NOLINT: implicit by design
    ScopedConnection(ScopedConnection&& o) noexcept : c_(std::exchange(o.c_, Connection{})) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            c_.Disconnect();
            c_ = std::exchange(o.c_, Connection{});
        }
        return *this;
    }
    ~ScopedConnection() { c_.Disconnect(); }
    void Disconnect() { c_.Disconnect(); }
    bool Connected() const { return c_.Connected(); }

private:
    Connection c_;
};

template <typename... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Connection Connect(Handler handler) {
        auto state = std::make_shared<Connection::SlotState>();
        slots_.push_back({std::move(handler), state});
        return Connection(state);
    }

    // C#-style "+=": returns the connection so the caller can remove the handler later.
    Connection operator+=(Handler handler) { return Connect(std::move(handler)); }

    void Emit(Args... args) const {
        // Snapshot: a handler added during the call is not called in it; one removed is skipped.
        auto snapshot = slots_;
        // A handler may destroy this signal (its owner torn down by the event): stop there.
        std::shared_ptr<bool> alive = life_.alive;
        for (auto& slot : snapshot) {
            if (!*alive) return;
            if (slot.state->alive) slot.handler(args...);
        }
        if (*alive) Compact();
    }
    void operator()(Args... args) const { Emit(std::forward<Args>(args)...); }

    size_t HandlerCount() const {
        return static_cast<size_t>(
            std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.state->alive; }));
    }
    bool Empty() const { return HandlerCount() == 0; }
    void Clear() {
        for (auto& s : slots_) s.state->alive = false;
        slots_.clear();
    }

private:
    struct Slot {
        Handler handler;
        std::shared_ptr<Connection::SlotState> state;
    };
    void Compact() const {
        slots_.erase(
            std::remove_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.state->alive; }),
            slots_.end());
    }
    // Answers whether the signal still exists; a copy of a signal has its own.
    struct Life {
        std::shared_ptr<bool> alive = std::make_shared<bool>(true);
        Life() = default;
        Life(const Life&) {}
        Life(Life&& o) noexcept : alive(std::exchange(o.alive, std::make_shared<bool>(true))) {}
        Life& operator=(const Life&) { return *this; }
        Life& operator=(Life&& o) noexcept {
            if (this != &o) {
                *alive = false;
                alive = std::exchange(o.alive, std::make_shared<bool>(true));
            }
            return *this;
        }
        ~Life() { *alive = false; }
    };
    mutable std::vector<Slot> slots_;
    Life life_;
};

}  // namespace engine
