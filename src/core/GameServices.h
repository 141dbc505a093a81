#pragma once
// Process-wide registry of services, each stored under the interface type it was registered
// with and fetched at the point of use. Entries are non-owning: whoever registers a service
// keeps it alive for as long as it stays registered and deregisters it before it goes away.
// Main thread only.
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace ServiceLocator {

class GameServices {
public:
    GameServices() = delete;

    // Stores the service under T, replacing any earlier entry of T. An object that must be
    // found under two interfaces is registered once per interface.
    // T is never deduced from the argument, so the interface is always named by the caller.
    template <typename T>
    static void RegisterService(std::type_identity_t<T>* service) {
        // Keyed by the type itself (never by a hash of it), so two interfaces can never
        // share an entry.
        ServiceMap()[std::type_index(typeid(T))] = static_cast<void*>(service);
    }

    // The entry of T, or nullptr when T has none. A missing entry is not an error.
    template <typename T>
    static T* GetService() {
        auto& map = ServiceMap();
        auto it = map.find(std::type_index(typeid(T)));
        return it == map.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Removes the entry of T; nothing happens when there is none.
    template <typename T>
    static void DeregisterService() {
        ServiceMap().erase(std::type_index(typeid(T)));
    }

private:
    // Created on first use and kept for the whole process.
    static std::unordered_map<std::type_index, void*>& ServiceMap();
};

// A registration that ends with its handle: a service keeping the handle as a member is never
// left registered after it is gone. The entry is removed only while it is still this service
// (a later registration under T stays).
template <typename T>
class ServiceRegistration {
public:
    ServiceRegistration() = default;
    explicit ServiceRegistration(T* service) { Register(service); }
    ~ServiceRegistration() { Reset(); }
    ServiceRegistration(const ServiceRegistration&) = delete;
    ServiceRegistration& operator=(const ServiceRegistration&) = delete;

    void Register(T* service) {
        Reset();
        _service = service;
        if (service != nullptr) GameServices::RegisterService<T>(service);
    }
    void Reset() {
        T* service = _service;
        _service = nullptr;
        if (service != nullptr && GameServices::GetService<T>() == service)
            GameServices::DeregisterService<T>();
    }

private:
    T* _service = nullptr;
};

}  // namespace ServiceLocator
