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
#include "level/controller/ControllerEvents.h"
#include "level/controller/Selector.h"
#include "level/rules/events/InteractionEvents.h"
#include "level/rules/player/CourierViews.h"
#include "level/workers/Courier.h"
#include "level/workers/IInteractable.h"
#include "level/workers/IInteractableComposite.h"
#include "level/workers/Worker.h"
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
            _courier = courier;
            break;
        }
    }
    if (_courier) {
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
    }

    if (auto* bus = Bus()) {
        bus->AddEventListener<RestrictInteractionEvent>(this, &PlayerController::HandleRestrict);
        bus->AddEventListener<UnrestrictInteractionEvent>(this, &PlayerController::HandleUnrestrict);
        bus->AddEventListener<BlockOrdersCancelEvent>(this, &PlayerController::HandleBlockCancel);
        bus->AddEventListener<UnBlockOrdersCancelEvent>(this, &PlayerController::HandleUnblockCancel);
    }
    _listening = true;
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
    for (auto* worker : _workers) {
        if (worker == nullptr || !worker->CanInteract(candidate)) continue;
        worker->GiveOrder(candidate);
        return true;
    }
    engine::Log::Error(engine::Format("No workers available for interactable '{0}'", TextOf(candidate)));
    return false;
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
