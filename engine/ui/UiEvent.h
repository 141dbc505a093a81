#pragma once
// A designer-style event (listener list) for controls: Button::onClick, Toggle::onValueChanged.
// Invoke works on a snapshot of the list taken when it starts: a listener removed (or added)
// by another listener during the call still runs (or does not run) in that call, exactly as the
// engine the game was written for behaves. Listeners are removed by the id AddListener gave,
// or, for member functions, by naming the same object and function again.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {

template <typename... Args>
class UiEvent {
public:
    using ListenerId = uint64_t;
    using Callback = std::function<void(Args...)>;

    ListenerId AddListener(Callback callback) {
        ListenerId id = ++nextId_;
        listeners_.push_back({id, std::make_shared<Callback>(std::move(callback)), nullptr, {}});
        return id;
    }
    template <typename T>
    ListenerId AddListener(T* object, void (T::*method)(Args...)) {
        ListenerId id = ++nextId_;
        auto call =
            std::make_shared<Callback>([object, method](Args... args) { (object->*method)(args...); });
        listeners_.push_back({id, std::move(call), object, KeyOf(method)});
        return id;
    }
    void RemoveListener(ListenerId id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->id == id) {
                listeners_.erase(it);
                return;
            }
        }
    }
    template <typename T>
    void RemoveListener(T* object, void (T::*method)(Args...)) {
        std::string key = KeyOf(method);
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->object == object && it->method == key) {
                listeners_.erase(it);
                return;
            }
        }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& l : snapshot) (*l.callback)(args...);
    }

private:
    struct Listener {
        ListenerId id;
        std::shared_ptr<Callback> callback;
        const void* object;
        std::string method;
    };
    template <typename M>
    static std::string KeyOf(M method) {
        std::string key(sizeof(M), '\0');
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    std::vector<Listener> listeners_;
    ListenerId nextId_ = 0;
};

}  // namespace engine::ui
