#pragma once
// Process-wide registry of services, each stored under the interface type it was registered
// with and fetched at the point of use. Entries are non-owning: whoever registers a service
// keeps it alive while it stays registered and deregisters it before it goes away.
// Main thread only.
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace ServiceLocator {

class GameServices {
public:
    // Stores the service under T, replacing any earlier entry of T.
    template <class T>
    static void RegisterService(T* service) {
        Map()[std::type_index(typeid(T))] = static_cast<void*>(service);
    }
    // The entry of T, or nullptr.
    template <class T>
    static T* GetService() {
        auto& map = Map();
        auto it = map.find(std::type_index(typeid(T)));
        return it == map.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T>
    static void DeregisterService() {
        Map().erase(std::type_index(typeid(T)));
    }

private:
    static std::unordered_map<std::type_index, void*>& Map() {
        static std::unordered_map<std::type_index, void*> map;
        return map;
    }
};

}  // namespace ServiceLocator
