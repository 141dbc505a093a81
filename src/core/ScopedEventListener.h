#pragma once
// A listener on the event bus that ends with its handle: whoever keeps the handle as a member
// can never be called by the bus after it is gone, whichever way it goes (a Stop that never
// came, a scene torn down). The handle removes the listener from the bus it was added to, when
// that bus is still the registered one (a bus taken out of the services is gone, and its
// listeners with it). Main thread only.
#include <functional>
#include <utility>

#include "core/GameServices.h"
#include "core/IEventManager.h"

namespace Voredude {

class ScopedEventListener {
public:
    ScopedEventListener() = default;
    ~ScopedEventListener() { Reset(); }
    ScopedEventListener(const ScopedEventListener&) = delete;
    ScopedEventListener& operator=(const ScopedEventListener&) = delete;
    ScopedEventListener(ScopedEventListener&& other) noexcept
        : _bus(std::exchange(other._bus, nullptr)), _remove(std::move(other._remove)) {
        other._remove = nullptr;
    }
    ScopedEventListener& operator=(ScopedEventListener&& other) noexcept {
        if (this != &other) {
            Reset();
            _bus = std::exchange(other._bus, nullptr);
            _remove = std::move(other._remove);
            other._remove = nullptr;
        }
        return *this;
    }

    // Adds the listener to the registered bus; a handle that listens to nothing when there is
    // no bus.
    template <EventClass T, typename C>
    static ScopedEventListener Listen(std::type_identity_t<C>* object, void (C::*method)(T*)) {
        ScopedEventListener handle;
        auto* bus = ServiceLocator::GameServices::GetService<IEventManager>();
        if (bus == nullptr) return handle;
        bus->AddEventListener<T, C>(object, method);
        handle._bus = bus;
        handle._remove = [object, method](IEventManager& from) {
            from.RemoveEventListener<T, C>(object, method);
        };
        return handle;
    }

    bool IsListening() const { return _bus != nullptr; }

    void Reset() {
        IEventManager* bus = std::exchange(_bus, nullptr);
        auto remove = std::exchange(_remove, nullptr);
        if (bus != nullptr && remove && ServiceLocator::GameServices::GetService<IEventManager>() == bus)
            remove(*bus);
    }

private:
    IEventManager* _bus = nullptr;
    std::function<void(IEventManager&)> _remove;
};

}  // namespace Voredude
