/*
 * Keeps a worker's queue of orders and reports each change through OnOrdersChanged. Add appends an
 * order when the limits allow it, RemoveOrder takes one out and renumbers the rest, and Clear
 * empties the queue, keeping unshared orders in a pool that Add draws from. GetFirstOrder drops
 * stale orders before it answers.
 */
#include "level/workers/WorkerOrders.h"

#include <algorithm>

#include "level/workers/IInteractable.h"
#include "level/workers/WorkerData.h"

namespace Voredude::Gameplay::Workers {

bool WorkerOrders::CanAddOrder(IInteractable* target) const {
    if (target == nullptr || !_data.CanInteract(target)) return false;
    // With limits of 6 in all and 3 per target, a target queued 3 times is refused although 3
    // places are free.
    if (Count() >= _data.MaxOrders()) return false;
    return CountSimultaneousOrders(target) < _data.GetMaxSimultaneousOrders(target);
}

void WorkerOrders::Add(IInteractable* target) {
    if (!CanAddOrder(target)) return;
    std::shared_ptr<WorkerOrder> order;
    // A pooled order someone still listens to (a badge) is not handed out again.
    while (!_ordersPool.empty() && !order) {
        order = std::move(_ordersPool.back());
        _ordersPool.pop_back();
        if (order->OnIndexChanged.HandlerCount() > 0) order.reset();
    }
    if (!order) {
        order = std::make_shared<WorkerOrder>();
    }
    // The order is not in the list yet, so Count() is its index: with two queued, the new one gets
    // 2.
    order->Setup(target, Count());
    _orders.push_back(std::move(order));
    OnOrdersChanged.Emit(_orders);
}

void WorkerOrders::RemoveOrder(WorkerOrder* order) {
    auto it =
        std::find_if(_orders.begin(), _orders.end(), [order](const auto& o) { return o.get() == order; });
    if (it == _orders.end()) return;
    // Held until the renumbering is done: a listener may look at it.
    std::shared_ptr<WorkerOrder> removed = *it;
    _orders.erase(it);
    // A copy is walked because an OnIndexChanged listener may change the queue. Removing the first
    // of three orders renumbers the others from 1 and 2 to 0 and 1.
    const OrderList snapshot = _orders;
    for (size_t i = 0; i < snapshot.size(); ++i) snapshot[i]->SetIndex(static_cast<int>(i));
    OnOrdersChanged.Emit(_orders);
}

void WorkerOrders::RemoveLastOrder() {
    if (_orders.empty()) return;
    RemoveOrder(_orders.back().get());
}

void WorkerOrders::Clear() {
    for (auto it = _orders.rbegin(); it != _orders.rend(); ++it) {
        // An order someone still holds (a walk in progress) is not reused under it.
        if (it->use_count() == 1) _ordersPool.push_back(*it);
    }
    _orders.clear();
    OnOrdersChanged.Emit(_orders);
}

void WorkerOrders::RefreshOrders() {
    for (int i = Count() - 1; i >= 0; --i) {
        // RemoveOrder raises signals whose listeners may remove further orders, so the index can
        // lie past the end by now.
        if (i >= Count()) continue;
        auto* order = _orders[static_cast<size_t>(i)].get();
        if (order->Target() == nullptr || !order->Target()->IsInteractable()) RemoveOrder(order);
    }
}

WorkerOrder* WorkerOrders::GetFirstOrder() {
    RefreshOrders();
    return _orders.empty() ? nullptr : _orders.front().get();
}

int WorkerOrders::CountSimultaneousOrders(IInteractable* target) const {
    return static_cast<int>(std::count_if(_orders.begin(), _orders.end(),
                                          [target](const auto& o) { return o->Target() == target; }));
}

}  // namespace Voredude::Gameplay::Workers
