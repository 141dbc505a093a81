#include "core/KVEventManager.h"

#include <algorithm>
#include <utility>

namespace Voredude {

// Marks a class as being dispatched for the lifetime of one dispatch, also when a listener
// throws, so the list is never left locked. The outermost dispatch to end compacts the
// list; an inner one leaves the positions alone for the dispatch still stepping through it.
class KVEventManager::DispatchMark {
public:
    DispatchMark(KVEventManager& bus, std::type_index eventClass) : bus_(bus), eventClass_(eventClass) {
        ++bus_.delegatesLock[eventClass_];
    }
    ~DispatchMark() {
        auto it = bus_.delegatesLock.find(eventClass_);
        if (it != bus_.delegatesLock.end() && --it->second <= 0) {
            bus_.delegatesLock.erase(it);
            bus_.Compact(eventClass_);
        }
    }
    DispatchMark(const DispatchMark&) = delete;
    DispatchMark& operator=(const DispatchMark&) = delete;

private:
    KVEventManager& bus_;
    std::type_index eventClass_;
};

KVEventManager::~KVEventManager() {
    Clear();
}

void KVEventManager::Clear() {
    delegates.clear();
    delegateCache.clear();
}

void KVEventManager::AddListener(std::type_index eventClass, const ListenerKey& listener,
                                 AnyEventDelegate wrapper) {
    auto& pairs = delegateCache[listener];
    auto& list = delegates[eventClass];
    bool known =
        std::any_of(pairs.begin(), pairs.end(), [&](const DelegatePair& p) { return p.Type == eventClass; });
    if (known) return;
    auto shared = std::make_shared<AnyEventDelegate>(std::move(wrapper));
    pairs.push_back({eventClass, shared});
    list.push_back(std::move(shared));
}

void KVEventManager::RemoveListener(std::type_index eventClass, const ListenerKey& listener) {
    auto cached = delegateCache.find(listener);
    if (cached == delegateCache.end()) return;
    auto& pairs = cached->second;
    auto pair =
        std::find_if(pairs.begin(), pairs.end(), [&](const DelegatePair& p) { return p.Type == eventClass; });
    if (pair == pairs.end()) return;
    auto list = delegates.find(eventClass);
    if (list == delegates.end()) return;

    auto slot = std::find(list->second.begin(), list->second.end(), pair->Delegate);
    if (slot != list->second.end()) slot->reset();
    pairs.erase(pair);
    if (pairs.empty()) delegateCache.erase(cached);
    Compact(eventClass);
}

void KVEventManager::Dispatch(std::type_index eventClass, KVEvent* event) {
    if (!delegates.contains(eventClass)) return;
    DispatchMark mark(*this, eventClass);
    // The list is looked up again before every step: listeners may add or remove listeners
    // of this class (or clear the bus) while it runs.
    for (size_t i = 0;; ++i) {
        auto list = delegates.find(eventClass);
        if (list == delegates.end() || i >= list->second.size()) break;
        // A copy keeps the wrapper alive while it runs, even if the listener removes itself.
        std::shared_ptr<AnyEventDelegate> wrapper = list->second[i];
        if (wrapper) (*wrapper)(event);
    }
}

void KVEventManager::Compact(std::type_index eventClass) {
    if (delegatesLock.contains(eventClass)) return;
    auto list = delegates.find(eventClass);
    if (list == delegates.end()) return;
    std::erase(list->second, nullptr);
    if (list->second.empty()) delegates.erase(list);
}

}  // namespace Voredude
