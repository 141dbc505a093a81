#pragma once
// The event bus. One listener list per exact event class, called in the order listeners
// were added. A dispatch marks its class so that removals during it only empty a slot; the
// list is compacted when the outermost dispatch of that class ends. Main thread only.
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/IEventManager.h"

namespace Voredude {

class KVEventManager final : public IEventManager {
public:
    // One listener's registration for one class.
    struct DelegatePair {
        std::type_index Type;
        std::shared_ptr<AnyEventDelegate> Delegate;
    };

    KVEventManager() = default;
    ~KVEventManager() override;
    KVEventManager(const KVEventManager&) = delete;
    KVEventManager& operator=(const KVEventManager&) = delete;

    // Forgets every listener (the dispatching marks are left as they are).
    void Clear();

    // Length of T's list including emptied slots; 0 when T has no list.
    template <EventClass T>
    size_t SlotCount() const {
        auto it = delegates.find(typeid(T));
        return it == delegates.end() ? 0 : it->second.size();
    }
    // Listeners registered now, over every class (a leak check for scenes that come and go).
    size_t ListenerCount() const {
        size_t count = 0;
        for (const auto& [key, pairs] : delegateCache) count += pairs.size();
        return count;
    }
    // Whether a dispatch of T is running.
    template <EventClass T>
    bool IsDispatching() const {
        return delegatesLock.contains(typeid(T));
    }

private:
    class DispatchMark;

    void AddListener(std::type_index eventClass, const ListenerKey& listener,
                     AnyEventDelegate wrapper) override;
    void RemoveListener(std::type_index eventClass, const ListenerKey& listener) override;
    void Dispatch(std::type_index eventClass, KVEvent* event) override;
    void Compact(std::type_index eventClass);

    // A slot holding nullptr is a listener removed while its class was being dispatched.
    std::unordered_map<std::type_index, std::vector<std::shared_ptr<AnyEventDelegate>>> delegates;
    std::unordered_map<ListenerKey, std::vector<DelegatePair>> delegateCache;
    // Number of dispatches of a class currently running (nested ones included); a class
    // that is not being dispatched has no entry.
    std::unordered_map<std::type_index, int> delegatesLock;
};

}  // namespace Voredude
