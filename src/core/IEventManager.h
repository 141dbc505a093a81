#pragma once
// The event bus contract: publish/subscribe by exact event class.
//
// Listeners are plain functions or (object, member function) pairs taking `T*`, where T is
// the event class. The pair itself is the listener's identity, so a listener is removed by
// naming the same object and function again:
//
//     bus->AddEventListener<PauseEvent>(this, &PauseManager::OnPause);
//     bus->RemoveEventListener<PauseEvent>(this, &PauseManager::OnPause);
//
// The argument is the dispatched event, or nullptr for DispatchEvent<T>(), which sends a
// signal without an event object. It is not const, so that listeners can answer through
// the event (for example by confirming a request the sender then reads back).
#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "core/KVEvent.h"

namespace Voredude {

// Who listens: the object a listener is bound to (nullptr for a free function) and the
// function itself, compared by value.
class ListenerKey {
public:
    template <typename Fn>
    static ListenerKey Of(const void* object, Fn function) {
        static_assert(std::is_trivially_copyable_v<Fn> && sizeof(Fn) <= kMaxFunctionSize,
                      "listener functions are compared by their stored representation");
        ListenerKey key(object, typeid(Fn));
        std::memcpy(key.function_.data(), &function, sizeof(Fn));
        return key;
    }

    bool operator==(const ListenerKey& other) const = default;

    size_t Hash() const {
        size_t h = std::hash<const void*>{}(object_) ^ (functionType_.hash_code() * 31);
        for (unsigned char b : function_) h = h * 131 + b;
        return h;
    }

private:
    // Member function pointers are two machine words here; leave room for larger forms.
    static constexpr size_t kMaxFunctionSize = 4 * sizeof(void*);

    ListenerKey(const void* object, const std::type_info& functionType)
        : object_(object), functionType_(functionType) {}

    const void* object_;
    std::type_index functionType_;
    std::array<unsigned char, kMaxFunctionSize> function_{};
};

template <typename T>
concept EventClass = std::derived_from<T, KVEvent>;

class IEventManager {
public:
    // A free-function listener of class T.
    template <typename T>
    using EventDelegate = void (*)(T*);

    virtual ~IEventManager() = default;

    // The listener hears every later dispatch of class T. Adding the same listener again for
    // the same class has no further effect.
    template <EventClass T, typename C>
    void AddEventListener(std::type_identity_t<C>* object, void (C::*method)(T*)) {
        AddListener(typeid(T), ListenerKey::Of(static_cast<const void*>(object), method),
                    [object, method](KVEvent* event) { (object->*method)(static_cast<T*>(event)); });
    }
    template <EventClass T>
    void AddEventListener(EventDelegate<T> listener) {
        AddListener(typeid(T), ListenerKey::Of(nullptr, listener),
                    [listener](KVEvent* event) { listener(static_cast<T*>(event)); });
    }

    // The listener no longer hears class T. Unknown listeners are ignored.
    template <EventClass T, typename C>
    void RemoveEventListener(std::type_identity_t<C>* object, void (C::*method)(T*)) {
        RemoveListener(typeid(T), ListenerKey::Of(static_cast<const void*>(object), method));
    }
    template <EventClass T>
    void RemoveEventListener(EventDelegate<T> listener) {
        RemoveListener(typeid(T), ListenerKey::Of(nullptr, listener));
    }

    // Calls the listeners of the event's exact run-time class; listeners of its base
    // classes are not called. An exception thrown by a listener reaches the caller.
    void DispatchEvent(KVEvent& dispatchEvent) { Dispatch(typeid(dispatchEvent), &dispatchEvent); }
    void DispatchEvent(KVEvent&& dispatchEvent) { Dispatch(typeid(dispatchEvent), &dispatchEvent); }

    // Calls the listeners of class T with no event object (nullptr).
    template <EventClass T>
    void DispatchEvent() {
        Dispatch(typeid(T), nullptr);
    }

protected:
    // The wrapper made for one listener and one class: it converts the event to that class
    // and calls the listener.
    using AnyEventDelegate = std::function<void(KVEvent*)>;

    virtual void AddListener(std::type_index eventClass, const ListenerKey& listener,
                             AnyEventDelegate wrapper) = 0;
    virtual void RemoveListener(std::type_index eventClass, const ListenerKey& listener) = 0;
    virtual void Dispatch(std::type_index eventClass, KVEvent* event) = 0;
};

}  // namespace Voredude

template <>
struct std::hash<Voredude::ListenerKey> {
    size_t operator()(const Voredude::ListenerKey& key) const noexcept { return key.Hash(); }
};
