/*
 * Shows numbered badges over the targets of a worker's orders, with one group per target and one
 * badge per order. Each change of the order list first returns outdated badges and empty groups to
 * their pools, then takes or makes what the new orders need. Between changes, Tick moves the
 * groups in use after their targets. Having a canvas root decides whether groups and badges are
 * built for the screen or for the world. The worker must be bound first, and its order list is
 * followed once it is set up.
 */
#include "ui/level/views/workers/WorkerOrderListView.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/workers/IInteractable.h"
#include "level/workers/WorkerData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"

namespace Voredude::Gameplay::Workers::View {

namespace {
// A target that was destroyed or stopped accepting gets no badge: the worker will drop the
// order, and a badge over nothing would only mislead the player.
bool TargetIsGone(IInteractable* target) {
    if (target == nullptr) return true;
    // Destruction is tested before the target is asked anything. A target that is not an engine
    // object skips this and is judged by IsInteractable alone.
    if (auto* behaviour = dynamic_cast<engine::Object*>(target); behaviour && behaviour->IsDestroyed())
        return true;
    return !target->IsInteractable();
}
}  // namespace

void OrderView::Setup(WorkerOrder* order) {
    _order = order;
    // Connected for as long as the badge shows this order, so renumbering reaches the label
    // without rebuilding the list. Dispose has to cut it, or a pooled badge would still follow its
    // old order.
    _subscription = order->OnIndexChanged.Connect([this](int index) { UpdateIndex(index); });
    UpdateIndex(order->Index());
    GetGameObject().SetActive(true);
}

void OrderView::UpdateIndex(int index) {
    // Indexes count from 0 and labels from 1, so index 0 reads "1".
    _label = std::to_string(index + 1);
    if (_indexLabel) _indexLabel->SetText(_label);
}

void OrderView::Dispose() {
    _subscription.Disconnect();
    _order = nullptr;
    GetGameObject().SetActive(false);
}

void OrderGroupView::Setup() {}

void OrderGroupView::Assign(IInteractable* target) {
    Target = target;
    // A target that is not an engine object has no transform to follow; its group is shown but
    // Tick leaves it where it is.
    _hasTargetTransform = dynamic_cast<engine::Object*>(target) != nullptr;
    if (_hasTargetTransform) {
        _targetTransform = &target->Transform();
        // Places the group before it is switched on, so a reused one does not appear at its
        // previous target.
        Tick();
    } else {
        _targetTransform = {};
    }
    GetGameObject().SetActive(true);
}

void OrderGroupView::Tick() {
    if (!_hasTargetTransform) return;
    // Only the display stops here. The group stays assigned until the next change of orders
    // collects its badges and returns it to the pool.
    if (!_targetTransform.IsAlive()) {
        // The target went away under its badges: stop following it and show nothing.
        _hasTargetTransform = false;
        GetGameObject().SetActive(false);
        return;
    }
    auto position = _targetTransform->Position();
    // The offset is added in world space, before the projection, so on screen its size depends on
    // the camera.
    position.y += _targetVerticalOffset;
    if (_onScreen) {
        auto* rect = GetComponent<engine::ui::RectTransform>();
        auto* camera = engine::Camera::Main();
        if (rect && camera) {
            const auto screen = camera->WorldToScreenPoint(position);
            rect->SetAnchoredPosition({screen.x, screen.y});
        }
        return;
    }
    GetGameObject().SetPosition(position);
}

void OrderGroupView::AddOrder(OrderView* view) {
    _orders.push_back(view);
    view->GetGameObject().SetParent(&GetGameObject(), false);
    Arrange();
}

// Badges of one target side by side, centred over it.
void OrderGroupView::Arrange() {
    if (!_onScreen) return;
    for (size_t i = 0; i < _orders.size(); ++i) {
        auto* rect = _orders[i]->GetComponent<engine::ui::RectTransform>();
        if (!rect) continue;
        const float width = rect->Size().x + 6;
        // The offsets are symmetric around the middle: with 64-wide badges the step is 70, so two
        // sit at -35 and 35, and three at -70, 0 and 70. The size is cast to float before the 1 is
        // taken off, which keeps the sum signed.
        rect->SetAnchoredPosition(
            {(static_cast<float>(i) - (static_cast<float>(_orders.size()) - 1) / 2.f) * width, 0});
    }
}

void OrderGroupView::RemoveOrder(OrderView* view) {
    // Only the list entry goes; the caller must still dispose of the badge and give it a new
    // parent.
    std::erase(_orders, view);
    Arrange();
}

bool OrderGroupView::HasOrderView(const WorkerOrder* order) const {
    return std::any_of(_orders.begin(), _orders.end(), [&](OrderView* v) { return v->Order() == order; });
}

void OrderGroupView::Dispose() {
    Target = nullptr;
    _targetTransform = {};
    _hasTargetTransform = false;
    GetGameObject().SetActive(false);
}

void WorkerOrderListView::Bind(Worker* worker) {
    _worker = worker;
    _setupSubscription = worker->OnSetup.Connect([this] { HandleWorkerSetup(); });
    // A worker that already has a state is taken as set up, since its OnSetup may have fired
    // before this view was listening.
    if (worker->CurrentState() != nullptr) HandleWorkerSetup();
}

void WorkerOrderListView::HandleWorkerSetup() {
    // Made ahead, as many badges and groups as the worker may have orders: the pools then never
    // grow during a level, so a scene holds the same objects from one level to the next.
    const int most = _prewarm ? _worker->Data().MaxOrders() : 0;
    // Groups in use count too, so a repeated setup does not make more: with a limit of 3, one
    // assigned and two pooled are enough.
    while (static_cast<int>(_groupViewPool.size() + _assignedGroups.size()) < most) {
        auto* group = NewGroup();
        group->Dispose();
        _groupViewPool.push_back(group);
    }
    while (static_cast<int>(_orderViewPool.size()) < most) {
        auto* badge = NewBadge();
        // A world badge comes out of NewBadge still active, so it is hidden before it waits in the
        // pool.
        badge->GetGameObject().SetActive(false);
        _orderViewPool.push_back(badge);
    }
    _ordersSubscription = _worker->Orders().OnOrdersChanged.Connect(
        [this](const WorkerOrders::OrderList& orders) { HandleOrdersChanged(orders); });
}

void WorkerOrderListView::OnDestroy() {
    // Both handlers hold this view's pointer and must not be called once it is gone.
    _setupSubscription.Disconnect();
    _ordersSubscription.Disconnect();
}

void WorkerOrderListView::HandleOrdersChanged(const WorkerOrders::OrderList& orders) {
    // An order counts as shown only while it is in the new list and its target still accepts. The
    // badge's own pointer is merely compared, and the target is read from the list's entry.
    auto stillShown = [&](const WorkerOrder* order) {
        for (auto& o : orders)
            if (o.get() == order) return !TargetIsGone(o->Target());
        return false;
    };
    // Runs from the back so that erasing entry g leaves the lower indexes valid. The counter is
    // signed because it has to reach -1 to end, which also covers an empty list.
    for (int g = static_cast<int>(_assignedGroups.size()) - 1; g >= 0; --g) {
        auto* group = _assignedGroups[g];
        // A copy, because RemoveOrder below shortens the group's own list during the loop.
        auto badges = group->Orders();
        for (int b = static_cast<int>(badges.size()) - 1; b >= 0; --b) {
            auto* badge = badges[b];
            if (stillShown(badge->Order())) continue;
            group->RemoveOrder(badge);
            badge->Dispose();
            // Goes back under the list view, so the badge is no longer a child of a group that may
            // be hidden or reused for another target.
            badge->GetGameObject().SetParent(&GetGameObject(), false);
            _orderViewPool.push_back(badge);
        }
        if (group->IsEmpty()) {
            _assignedGroups.erase(_assignedGroups.begin() + g);
            group->Dispose();
            group->GetGameObject().SetParent(&GetGameObject(), false);
            _groupViewPool.push_back(group);
        }
    }
    for (auto& order : orders) {
        // The same test as in the first pass; without it a badge just removed would be made again.
        if (TargetIsGone(order->Target())) continue;
        OrderGroupView* group = nullptr;
        for (auto* assigned : _assignedGroups)
            if (assigned->Target == order->Target()) group = assigned;
        if (group == nullptr) {
            group = TakeGroup();
            group->Assign(order->Target());
            _assignedGroups.push_back(group);
            // World badges follow their target from the scene's root; screen ones stay on the canvas.
            if (_canvasRoot == nullptr) group->GetGameObject().SetParent(nullptr, true);
        }
        // Orders that already have a badge keep it, so a change that leaves them alone does not
        // make them flicker or lose their place.
        if (!group->HasOrderView(order.get())) {
            auto* badge = TakeBadge();
            badge->Setup(order.get());
            group->AddOrder(badge);
        }
    }
}

OrderGroupView* WorkerOrderListView::TakeGroup() {
    if (!_groupViewPool.empty()) {
        // Taken from the front and returned at the back, so the one that has waited longest is
        // reused first.
        auto* group = _groupViewPool.front();
        _groupViewPool.erase(_groupViewPool.begin());
        return group;
    }
    return NewGroup();
}

OrderGroupView* WorkerOrderListView::NewGroup() {
    auto* object = engine::GameObject::Create("OrderGroup", &GetGameObject());
    if (_canvasRoot) {
        auto* rect = object->AddComponent<engine::ui::RectTransform>();
        // Both anchors sit at the parent's zero corner, so Tick can write screen coordinates
        // straight into the anchored position.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetSizeDelta({10, 10});
    }
    auto* group = object->AddComponent<OrderGroupView>();
    group->_onScreen = _canvasRoot != nullptr;
    group->_targetVerticalOffset = _groupTemplateOffset;
    group->Setup();
    return group;
}

OrderView* WorkerOrderListView::TakeBadge() {
    if (!_orderViewPool.empty()) {
        auto* badge = _orderViewPool.front();
        _orderViewPool.erase(_orderViewPool.begin());
        return badge;
    }
    return NewBadge();
}

OrderView* WorkerOrderListView::NewBadge() {
    if (_canvasRoot) {
        // A round badge with the number in white.
        using Kit = Voredude::UI::ScreenLayoutKit;
        auto* rect = Kit::Place(&GetGameObject(), "Order", {0.5f, 0.5f}, {64, 64});
        auto* object = &rect->GetGameObject();
        Kit::Panel(rect, _badgeColor, 32);
        auto* badge = object->AddComponent<OrderView>();
        badge->_indexLabel = Kit::Label(Kit::Fill(object, "Number"), "", 40, Kit::kPaper, true,
                                        engine::ui::TextAnchor::MiddleCenter);
        object->SetActive(false);
        return badge;
    }
    auto* object = engine::GameObject::Create("Order", &GetGameObject());
    auto* badge = object->AddComponent<OrderView>();
    badge->_indexLabel = object->AddComponent<engine::ui::Text>();
    return badge;
}

void WorkerOrderListView::Tick() {
    // Pooled groups are left out, as they have no target.
    for (auto* group : _assignedGroups) group->Tick();
}

}  // namespace Voredude::Gameplay::Workers::View
