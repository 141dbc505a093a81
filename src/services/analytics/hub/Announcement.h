#pragma once
// C#-style delegates and events for the analytics objects. A delegate is an object and one of
// its member functions; two delegates are equal when both match. An announcement calls its
// delegates in the order they were added, on a snapshot of the list; the same delegate added
// twice is called twice, and a removal takes out the last matching one.
#include <algorithm>
#include <vector>

namespace Voredude::Analytics {

template <typename... Args>
class Delegate {
public:
    template <auto Method, typename C>
    static Delegate Of(C* target) {
        return Delegate(target, &Thunk<Method, C>);
    }

    void operator()(Args... args) const { thunk_(target_, args...); }
    bool operator==(const Delegate&) const = default;

private:
    using ThunkType = void (*)(void*, Args...);
    Delegate(void* target, ThunkType thunk) : target_(target), thunk_(thunk) {}
    template <auto Method, typename C>
    static void Thunk(void* target, Args... args) {
        (static_cast<C*>(target)->*Method)(args...);
    }
    void* target_;
    ThunkType thunk_;
};

template <typename D>
class Announcement {
public:
    void operator+=(const D& handler) { handlers_.push_back(handler); }
    void operator-=(const D& handler) {
        auto it = std::find(handlers_.rbegin(), handlers_.rend(), handler);
        if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
    }
    template <typename... Args>
    void Invoke(Args&&... args) const {
        auto snapshot = handlers_;
        for (const auto& handler : snapshot) handler(args...);
    }
    bool Empty() const { return handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }

private:
    std::vector<D> handlers_;
};

}  // namespace Voredude::Analytics
