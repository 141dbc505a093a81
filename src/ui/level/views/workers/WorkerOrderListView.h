#pragma once
// Numbered badges over the targets of a worker's pending orders: one group per target floats
// above it, each badge shows the order's place in the queue counted from 1. Groups and badges
// are pooled under the list view and reused, never destroyed.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "level/workers/Worker.h"
#include "level/workers/WorkerOrders.h"

namespace engine::ui {
class Text;
}

namespace Voredude::Gameplay::Workers::View {

class OrderView : public engine::Behaviour {
public:
    // Designer field: the label showing the number.
    engine::ui::Text* _indexLabel = nullptr;

    void Setup(WorkerOrder* order);
    void UpdateIndex(int index);
    void Dispose();
    WorkerOrder* Order() const { return _order; }
    const std::string& Label() const { return _label; }

protected:
    void OnDestroy() override { _subscription.Disconnect(); }

private:
    WorkerOrder* _order = nullptr;
    std::string _label;
    engine::ScopedConnection _subscription;
};

class OrderGroupView : public engine::Behaviour {
public:
    float _targetVerticalOffset = 0.25f;
    // On a screen canvas the group sits at the screen point of the target (its rectangle's
    // anchored position); else at the world point.
    bool _onScreen = false;
    IInteractable* Target = nullptr;

    void Setup();
    void Assign(IInteractable* target);
    void Tick();
    void AddOrder(OrderView* view);
    void RemoveOrder(OrderView* view);
    void Arrange();
    bool HasOrderView(const WorkerOrder* order) const;
    void Dispose();
    const std::vector<OrderView*>& Orders() const { return _orders; }
    bool IsEmpty() const { return _orders.empty(); }

private:
    std::vector<OrderView*> _orders;
    engine::Ref<engine::GameObject> _targetTransform;
    bool _hasTargetTransform = false;
};

class WorkerOrderListView : public engine::Behaviour {
public:
    // Designer fields. Without templates, plain badge and group objects are made.
    Worker* _worker = nullptr;
    // The screen canvas object the badges are drawn on (this view's own object, under a canvas);
    // without it, badges are plain world objects.
    engine::GameObject* _canvasRoot = nullptr;
    engine::Color _badgeColor{0.18f, 0.44f, 0.45f, 1};
    // World units above the target's point.
    float _groupTemplateOffset = 0.25f;
    // Makes the badges and groups for the worker's most orders when it is set up.
    bool _prewarm = false;

    // Follows the worker (at once when it is already set up, else on its OnSetup).
    void Bind(Worker* worker);
    void Tick();

    const std::vector<OrderGroupView*>& AssignedGroups() const { return _assignedGroups; }
    size_t PooledGroups() const { return _groupViewPool.size(); }
    size_t PooledBadges() const { return _orderViewPool.size(); }

protected:
    void Update(float) override { Tick(); }
    void OnDestroy() override;

private:
    void HandleWorkerSetup();
    void HandleOrdersChanged(const WorkerOrders::OrderList& orders);
    OrderGroupView* TakeGroup();
    OrderView* TakeBadge();
    OrderGroupView* NewGroup();
    OrderView* NewBadge();

    std::vector<OrderView*> _orderViewPool;
    std::vector<OrderGroupView*> _groupViewPool;
    std::vector<OrderGroupView*> _assignedGroups;
    engine::ScopedConnection _setupSubscription;
    engine::ScopedConnection _ordersSubscription;
};

}  // namespace Voredude::Gameplay::Workers::View
