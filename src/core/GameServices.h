#pragma once
// Process-wide registry of services, keyed by the interface type a service is registered
// under. It holds non-owning pointers: whoever registers a service outlives its entry and
// removes it again.
//
// Stand-in: the real registry is built alongside the event bus; this header only keeps the
// same API so that scene services can register themselves before it lands.
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace ServiceLocator {

class GameServices {
public:
    // Stores the service under T, replacing any earlier entry of T.
    template <class T>
    static void RegisterService(T* service) {
        Entries()[std::type_index(typeid(T))] = static_cast<void*>(service);
    }
    // The entry of T, or null when T has none.
    template <class T>
    static T* GetService() {
        auto& entries = Entries();
        auto it = entries.find(std::type_index(typeid(T)));
        return it == entries.end() ? nullptr : static_cast<T*>(it->second);
    }
    // Removes the entry of T; nothing happens when there is none.
    template <class T>
    static void DeregisterService() {
        Entries().erase(std::type_index(typeid(T)));
    }

private:
    static std::unordered_map<std::type_index, void*>& Entries() {
        static std::unordered_map<std::type_index, void*> entries;
        return entries;
    }
};

}  // namespace ServiceLocator
