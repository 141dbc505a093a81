#include "level/rules/player/PlayerController.h"

#include <algorithm>
#include <typeinfo>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/input/IInputService.h"
#include "core/input/VoredudeInputActions.h"
#include "core/utilities/EventSystemExtensions.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "level/carrying/Carrier.h"
#include "level/carrying/IObjectContainer.h"
#include "level/controller/ControllerEvents.h"
#include "level/controller/Selector.h"
#include "level/equipment/Item.h"
#include "level/pets/Pet.h"
#include "level/rules/events/InteractionEvents.h"
#include "level/rules/player/CourierViews.h"
#include "level/workers/Courier.h"
#include "level/workers/IInteractable.h"
#include "level/workers/IInteractableComposite.h"
#include "level/workers/Worker.h"
#include "level/workers/WorkerStates.h"
#include "ui/framework/tooltips/TooltipEvents.h"

namespace Voredude::Gameplay::Playing {

using namespace Events;

namespace {
IEventManager* Bus() {
    return ServiceLocator::GameServices::GetService<IEventManager>();
}

// How the log names a target: its object's name and its class.
std::string TextOf(IInteractable* interactable) {
    const std::string type = engine::ShortTypeName(typeid(*interactable));
    if (auto* behaviour = dynamic_cast<engine::Behaviour*>(interactable))
        return behaviour->GetGameObject().Name() + " (" + type + ")";
    return type;
}
}  // namespace

const SelectionSorter& PlayerController::Sorter() {
    static const SelectionSorter sorter;
    return sorter;
}

PlayerController::~PlayerController() {
    Dispose();
}

namespace {

template <typename T>
std::shared_ptr<engine::Object::Life> LifeOf(T* view) {
    auto* object = dynamic_cast<engine::Object*>(view);
    return object ? object->LifeToken() : nullptr;
}

bool Alive(const std::shared_ptr<engine::Object::Life>& life) {
    // A view that is no scene object lives as long as whoever gave it.
    return !life || (life->alive && !life->destroyRequested);
}

}  // namespace

ICourierReleaseView* PlayerController::ReleaseView() const {
    return Alive(_releaseLife) ? _releaseView : nullptr;
}

ICourierCancelView* PlayerController::CancelView() const {
    return Alive(_cancelLife) ? _cancelView : nullptr;
}

void PlayerController::Setup(const std::vector<Workers::Worker*>& workers,
                             ICourierReleaseView* courierReleaseView, ICourierCancelView* courierCancelView,
                             Input::IInputService* inputService) {
    Dispose();
    _selector = GetGameObject().GetComponent<Selector>();
    if (_selector == nullptr) engine::Log::Error("PlayerController needs a Selector on its object");
    _workers = workers;

    if (inputService != nullptr) {
        auto shared = inputService->InputActions().Shared();
        _selectionInput = std::make_unique<Input::SelectionInput>(
            std::vector<engine::input::InputAction*>{&shared.Select(), &shared.SelectSecond(),
                                                     &shared.SelectThird(), &shared.SelectFourth(),
                                                     &shared.SelectFifth(), &shared.SelectSixth()},
            std::vector<engine::input::InputAction*>{
                &shared.SelectPosition(), &shared.SelectPositionSecond(), &shared.SelectPositionThird(),
                &shared.SelectPositionFourth(), &shared.SelectPositionFifth(),
                &shared.SelectPositionSixth()});
        _selectedSubscription =
            _selectionInput->AddOnSelected([this](engine::Vector2 position) { HandleSelected(position); });
    }

    _releaseView = courierReleaseView;
    _cancelView = courierCancelView;
    _releaseLife = LifeOf(courierReleaseView);
    _cancelLife = LifeOf(courierCancelView);
    if (_releaseView) _releaseClicked = _releaseView->OnRelease().Connect([this] { HandleRelease(); });
    if (_cancelView) _cancelClicked = _cancelView->OnCancel().Connect([this] { HandleCancel(); });

    for (auto* worker : _workers) {
        if (auto* courier = dynamic_cast<Workers::Courier*>(worker)) {
            FollowCourier(courier);
            break;
        }
    }

    if (auto* bus = Bus()) {
        bus->AddEventListener<RestrictInteractionEvent>(this, &PlayerController::HandleRestrict);
        bus->AddEventListener<UnrestrictInteractionEvent>(this, &PlayerController::HandleUnrestrict);
        bus->AddEventListener<BlockOrdersCancelEvent>(this, &PlayerController::HandleBlockCancel);
        bus->AddEventListener<UnBlockOrdersCancelEvent>(this, &PlayerController::HandleUnblockCancel);
    }
    _listening = true;
}

// The courier's two buttons act on one courier: the first at the start, then the one the player
// last gave an order to.
void PlayerController::FollowCourier(Workers::Courier* courier) {
    const bool switching = _courier != nullptr;
    _carriedChanged.Disconnect();
    _canReleaseChanged.Disconnect();
    _ordersChanged.Disconnect();
    _courier = courier;
    if (!_courier) return;
    _carriedChanged =
        _courier->OnCarriedObjectChanged().Connect([this](ICarriableObject*, ICarriableObject* now) {
            if (auto* view = ReleaseView()) view->SetHasItem(now != nullptr);
        });
    _canReleaseChanged = _courier->OnCanReleaseChanged.Connect([this](bool canRelease) {
        if (auto* view = ReleaseView()) view->SetCanRelease(canRelease);
    });
    _ordersChanged =
        _courier->OnOrdersChanged().Connect([this](const Workers::WorkerOrders::OrderList& orders) {
            if (auto* view = CancelView()) view->SetCanCancel(!orders.empty());
        });
    if (auto* view = ReleaseView()) view->SetCanRelease(_courier->CanRelease());
    // Another courier's buttons show that courier's hands and orders at once.
    if (switching) {
        if (auto* view = ReleaseView()) view->SetHasItem(_courier->CarriedObject() != nullptr);
        if (auto* view = CancelView()) view->SetCanCancel(_courier->Orders().HasOrders());
    }
}

void PlayerController::Dispose() {
    _carriedChanged.Disconnect();
    _canReleaseChanged.Disconnect();
    _ordersChanged.Disconnect();
    _courier = nullptr;
    if (_selectionInput) {
        _selectedSubscription.Remove();
        _selectionInput->Dispose();
        _selectionInput.reset();
    }
    _releaseClicked.Disconnect();
    _cancelClicked.Disconnect();
    _releaseView = nullptr;
    _cancelView = nullptr;
    _releaseLife.reset();
    _cancelLife.reset();
    if (_listening) {
        if (auto* bus = Bus()) {
            bus->RemoveEventListener<RestrictInteractionEvent>(this, &PlayerController::HandleRestrict);
            bus->RemoveEventListener<UnrestrictInteractionEvent>(this, &PlayerController::HandleUnrestrict);
            bus->RemoveEventListener<BlockOrdersCancelEvent>(this, &PlayerController::HandleBlockCancel);
            bus->RemoveEventListener<UnBlockOrdersCancelEvent>(this, &PlayerController::HandleUnblockCancel);
        }
        _listening = false;
    }
    _workers.clear();
    _candidates.clear();
    _restrictedTypes.clear();
}

void PlayerController::HandleSelected(engine::Vector2 screenPosition) {
    if (Utilities::EventSystemExtensions::IsOverUI(engine::ui::EventSystem::Current(), screenPosition)) {
        if (auto* bus = Bus()) bus->DispatchEvent(Voredude::UI::TrySelectTooltipEvent(screenPosition));
        return;
    }
    _candidates.clear();
    if (_selector == nullptr || !_selector->TrySelectObject(_candidates, screenPosition)) {
        OnTouchMiss();
        return;
    }
    // Stable, so that among equals the one in front (the first hit) is tried first.
    std::stable_sort(_candidates.begin(), _candidates.end(), Sorter());
    // A handler below may end the level and clear the list: walk a copy.
    const std::vector<IInteractable*> candidates = _candidates;
    for (auto* candidate : candidates) {
        if (auto* composite = dynamic_cast<IInteractableComposite*>(candidate)) {
            IInteractable* other = candidate->IsInteractable() ? composite->OtherInteractable() : nullptr;
            if (other == nullptr) continue;
            candidate = other;
        }
        if (!PassesRestriction(candidate) || !TryGiveOrder(candidate)) continue;
        if (auto* bus = Bus()) bus->DispatchEvent(InteractionPerformedEvent(candidate));
        return;
    }
}

bool PlayerController::PassesRestriction(IInteractable* candidate) const {
    if (_restrictedTypes.empty()) return true;
    const std::type_index type(typeid(*candidate));
    return std::find(_restrictedTypes.begin(), _restrictedTypes.end(), type) != _restrictedTypes.end();
}

bool PlayerController::TryGiveOrder(IInteractable* candidate) {
    if (!candidate->IsInteractable()) return false;
    Workers::Worker* worker = ChooseWorker(candidate);
    if (worker == nullptr) {
        engine::Log::Error(engine::Format("No workers available for interactable '{0}'", TextOf(candidate)));
        return false;
    }
    worker->GiveOrder(candidate);
    if (auto* courier = dynamic_cast<Workers::Courier*>(worker); courier && courier != _courier)
        FollowCourier(courier);
    return true;
}

// Of the workers of one kind whose data can act on the target, in list order, the order goes to
// the first that can carry it out now, so that in a shop with several couriers each gets work:
// 1. one with no orders that holds what the target takes (a station or a slot with room for the
//    pet in its hands, a pet that wishes for the food it holds): that tap is for it;
// 2. otherwise the courier the player last gave an order to, while it still has orders to carry
//    out: taps in a row (a pet, then the station for it) are one courier's plan;
// 3. otherwise one that is free (no orders, empty hands, idle) and may pick up what the target
//    holds (a reptile only with the gloves on);
// 4. otherwise one whose queue takes another order;
// 5. otherwise the first of them (its own limits then decide, as with a single courier).
Workers::Worker* PlayerController::ChooseWorker(IInteractable* candidate) const {
    // The first worker whose data can act on the target decides the kind of worker (a tap on the
    // desk stays the receptionist's); the choice is among the workers of that kind.
    std::vector<Workers::Worker*> able;
    for (auto* worker : _workers)
        if (worker != nullptr && worker->CanInteract(candidate) &&
            (able.empty() || typeid(*worker) == typeid(*able.front())))
            able.push_back(worker);
    if (able.size() <= 1) return able.empty() ? nullptr : able.front();

    auto* targetBehaviour = dynamic_cast<engine::Behaviour*>(candidate);
    auto courierOf = [](Workers::Worker* worker) { return dynamic_cast<Workers::Courier*>(worker); };
    auto held = [&](Workers::Worker* worker) -> ICarriableObject* {
        auto* courier = courierOf(worker);
        return courier ? courier->CarriedObject() : nullptr;
    };
    // What a pick-up at the target would take: the pet tapped, or what its container holds.
    ICarriableObject* toPickUp = nullptr;
    if (targetBehaviour) {
        if (auto* container = targetBehaviour->GetGameObject().GetComponent<IObjectContainer>())
            toPickUp = container->Object();
        else
            toPickUp = targetBehaviour->GetGameObject().GetComponent<ICarriableObject>();
    }
    auto takes = [&](Workers::Worker* worker) {
        ICarriableObject* object = held(worker);
        if (!object || worker->Orders().HasOrders() || !targetBehaviour) return false;
        // Food goes to the pet tapped, or to the pet in the place tapped, that wishes for it.
        if (auto* item = dynamic_cast<Item*>(object)) {
            auto* pet = dynamic_cast<Pets::Pet*>(candidate);
            if (!pet) pet = dynamic_cast<Pets::Pet*>(toPickUp);
            if (pet) return pet->WantsItem(item);
        } else if (dynamic_cast<Pets::Pet*>(candidate)) {
            return false;
        }
        std::vector<IObjectContainer*> containers;
        targetBehaviour->GetGameObject().GetComponentsInChildren<IObjectContainer>(containers);
        std::string blocked;
        return std::any_of(containers.begin(), containers.end(),
                           [&](IObjectContainer* container) { return container->CanStore(object, blocked); });
    };
    auto isFree = [&](Workers::Worker* worker) {
        if (worker->Orders().HasOrders() || held(worker) ||
            dynamic_cast<Workers::Idle*>(worker->CurrentState()) == nullptr)
            return false;
        auto* courier = courierOf(worker);
        std::string blocked;
        return !toPickUp || !courier || !courier->GetCarrier() ||
               toPickUp->CanBeTransferred(courier->GetCarrier(), blocked);
    };
    for (auto* worker : able)
        if (takes(worker)) return worker;
    if (_courier && _courier->Orders().HasOrders() && _courier->Orders().CanAddOrder(candidate) &&
        std::find(able.begin(), able.end(), _courier) != able.end())
        return _courier;
    for (auto* worker : able)
        if (isFree(worker)) return worker;
    for (auto* worker : able)
        if (worker->Orders().CanAddOrder(candidate)) return worker;
    return able.front();
}

void PlayerController::HandleRestrict(RestrictInteractionEvent* restrictEvent) {
    if (!restrictEvent) return;
    _restrictedTypes.insert(_restrictedTypes.end(), restrictEvent->Types().begin(),
                            restrictEvent->Types().end());
}

void PlayerController::HandleUnrestrict(UnrestrictInteractionEvent* unrestrictEvent) {
    if (!unrestrictEvent) return;
    for (const auto& type : unrestrictEvent->Types()) {
        auto it = std::find(_restrictedTypes.begin(), _restrictedTypes.end(), type);
        if (it != _restrictedTypes.end()) _restrictedTypes.erase(it);
    }
}

void PlayerController::HandleBlockCancel(BlockOrdersCancelEvent*) {
    if (auto* view = CancelView()) view->SetBlocked(true);
}

void PlayerController::HandleUnblockCancel(UnBlockOrdersCancelEvent*) {
    if (auto* view = CancelView()) view->SetBlocked(false);
}

void PlayerController::HandleRelease() {
    if (_courier) _courier->ReleaseItem();
}

void PlayerController::HandleCancel() {
    if (_courier) _courier->CancelLastOrder();
}

}  // namespace Voredude::Gameplay::Playing
