/*
 * Gives couriers and receptionists their own behaviour on top of the common worker. Both listen
 * for the courier speed booster from Setup to Dispose, keep each bonus in a list and take them all
 * off when the level ends. The courier also carries objects, wears equipment and follows the
 * surface it stands on to tell whether it may release its load. The receptionist adds a precise
 * reason when a check-in desk turns it down because the drop-off is full.
 */
#include "level/workers/Courier.h"

#include <stdexcept>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/navigation/INavigationService.h"
#include "core/navigation/Surface.h"
#include "economy/boosters/BoosterEvents.h"
#include "level/carrying/Carrier.h"
#include "level/equipment/EquipmentComponent.h"
#include "level/pets/effects/MovementEffects.h"
#include "level/workers/IInteractable.h"
#include "level/workers/WorkerData.h"
#include "level/workstations/StationInterfaces.h"

namespace Voredude::Gameplay::Workers {

namespace {
IEventManager* Events() {
    return ServiceLocator::GameServices::GetService<IEventManager>();
}

// Limits the search to default surfaces. Without a navigation service or a matching surface the
// worker gets no order and stays as it is.
void WalkToNearestDefault(Worker& worker, engine::Vector3 target) {
    auto* navigation = ServiceLocator::GameServices::GetService<Navigation::INavigationService>();
    if (!navigation) return;
    Navigation::Surface* surface = nullptr;
    engine::Vector3 point{};
    if (navigation->TryGetNearestValidSurface(target, {typeid(Navigation::DefaultSurface)}, surface, point,
                                              0.25f))
        worker.MoveTo({surface, point});
}

// Takes off every speed bonus the level's boosters added.
bool RemoveSpeedBonuses(Worker& worker, std::vector<std::shared_ptr<StatusEffect>>& bonuses) {
    // The result tells callers whether a booster was active, so they announce its end only then.
    // The list is cleared after the loop because it keeps the bonuses alive while they are removed
    // by pointer.
    if (bonuses.empty()) return false;
    for (auto& bonus : bonuses) worker.RemoveStatusEffect(bonus.get());
    bonuses.clear();
    return true;
}
}  // namespace

// Courier

// A worker destroyed without Dispose leaves no listener behind.
Courier::~Courier() {
    // Within a destructor this call runs the Dispose of this class, even if the object was of a
    // derived type.
    if (IsListening()) Dispose();
}

void Courier::Setup() {
    // Fetched before the base setup, so that anything the base calls back into can already reach
    // the carrier.
    _carrier = GetComponent<Carrier>();
    Worker::Setup();
    _equipmentComponent = GetComponent<EquipmentComponent>();
    if (_equipmentComponent) _equipmentComponent->Setup(this);
    if (auto* events = Events())
        events->AddEventListener<Boosters::Events::CourierSpeedBoosterEvent, Courier>(
            this, &Courier::HandleSpeedBooster);
    if (Movement())
        _surfaceChanged = Movement()->OnSurfaceChanged().Connect(
            [this](Navigation::Surface* previous, Navigation::Surface* current) {
                HandleSurfaceChanged(previous, current);
            });
}

void Courier::Dispose() {
    Worker::Dispose();
    if (auto* events = Events())
        events->RemoveEventListener<Boosters::Events::CourierSpeedBoosterEvent, Courier>(
            this, &Courier::HandleSpeedBooster);
    _surfaceChanged.Disconnect();
}

// Stopping can end in a new walk: a courier on a surface that is not a default one is sent to the
// nearest foreground connection. With no surface, or on a default one, it stays where it is.
void Courier::Stop() {
    Worker::Stop();
    Navigation::Surface* surface = GetSurface();
    if (surface == nullptr || surface->IsDefault()) return;
    auto* navigation = ServiceLocator::GameServices::GetService<Navigation::INavigationService>();
    if (!navigation) return;
    Navigation::Surface* nearest = nullptr;
    engine::Vector3 point{};
    if (navigation->TryGetNearestForegroundConnection(GetGameObject().Position(), nearest, point))
        MoveTo({nearest, point});
}

ICarriableObject* Courier::CarriedObject() const {
    return _carrier ? _carrier->Object() : nullptr;
}
engine::Signal<ICarriableObject*, ICarriableObject*>& Courier::OnCarriedObjectChanged() {
    // A reference must be returned and there is no signal to give, so a missing carrier throws
    // here, while the other carrier queries answer null or false.
    if (_carrier == nullptr) throw std::logic_error("Courier '" + Name() + "' has no carrier");
    return _carrier->OnCarriedObjectChanged();
}

bool Courier::IsCarryingItem() const {
    return _carrier && _carrier->IsCarryingObject();
}

void Courier::ReleaseItem() {
    if (_carrier) _carrier->Release();
    Stop();
}

// The order matters: a pending pick-up is cancelled before the check for a carried object, and the
// load is let go before the base ends the level. Speed bonuses and equipment come off last.
void Courier::HandleLevelEnded(bool won) {
    // A bend-down under way ends with the object back where it came from.
    if (_carrier && _carrier->HasPendingPickUp()) _carrier->CancelPickUp();
    if (IsCarryingItem()) ReleaseItem();
    Worker::HandleLevelEnded(won);
    if (RemoveSpeedBonuses(*this, _speedBonuses)) OnSpeedBoosterActive.Emit(false);
    if (_equipmentComponent) _equipmentComponent->UnEquipAll();
}

// Steps along x towards zero, keeping y and z. With an offset of 2, a courier at x = -3 aims for
// -1 and one at 3 aims for 1; at exactly 0 it aims for -2.
void Courier::MoveOffset() {
    const engine::Vector3 p = GetGameObject().Position();
    const engine::Vector3 d{Data().OffsetDistance(), 0, 0};
    WalkToNearestDefault(*this, p.x < 0 ? p + d : p - d);
}

WorkerInteractionResult Courier::TryInteract(IInteractable* target) {
    WorkerInteractionResult result = Worker::TryInteract(target);
    // Blocked attempts count as failures too, and the result is passed on unchanged.
    if (!result.Succeeded) OnInteractionFailed.Emit();
    return result;
}

void Courier::HandleSpeedBooster(Boosters::Events::CourierSpeedBoosterEvent* event) {
    if (event == nullptr) return;
    auto bonus = std::make_shared<StatusEffects::SpeedBonus>(event->SpeedBonusPercent());
    // Each booster adds a separate bonus, so several can be held at once. Listeners hear true for
    // each of them but false only once, at the end of the level.
    _speedBonuses.push_back(bonus);
    AddStatusEffect(bonus);
    OnSpeedBoosterActive.Emit(true);
}

void Courier::HandleSurfaceChanged(Navigation::Surface*, Navigation::Surface* current) {
    // Having no surface counts as not being able to release. The signal goes out only when the
    // answer changes, while the walking check below runs on every surface change.
    const bool canRelease = current != nullptr && current->IsDefault();
    if (canRelease != _canRelease) {
        _canRelease = canRelease;
        OnCanReleaseChanged.Emit(canRelease);
    }
    if (current != nullptr && !current->CanWalk() && Movement()) Movement()->PauseMovement(true);
}

// Receptionist

Receptionist::~Receptionist() {
    if (IsListening()) Dispose();
}

void Receptionist::Setup() {
    Worker::Setup();
    if (auto* events = Events())
        events->AddEventListener<Boosters::Events::CourierSpeedBoosterEvent, Receptionist>(
            this, &Receptionist::HandleSpeedBooster);
}

void Receptionist::Dispose() {
    Worker::Dispose();
    if (auto* events = Events())
        events->RemoveEventListener<Boosters::Events::CourierSpeedBoosterEvent, Receptionist>(
            this, &Receptionist::HandleSpeedBooster);
}

void Receptionist::HandleLevelEnded(bool won) {
    Worker::HandleLevelEnded(won);
    if (RemoveSpeedBonuses(*this, _speedBonuses)) OnSpeedBoosterActive.Emit(false);
}

void Receptionist::MoveOffset() {
    // Saved before the base moves the worker, so it holds the place where the receptionist stood.
    _defaultPosition = GetGameObject().Position();
    Worker::MoveOffset();
}

WorkerInteractionResult Receptionist::TryInteract(IInteractable* target) {
    WorkerInteractionResult result = Worker::TryInteract(target);
    // Only a failure without a stated reason is looked into further; a success or a block already
    // explains itself.
    if (result.Succeeded || result.Blocked) return result;
    auto* desk = dynamic_cast<Workstations::ICheckInStation*>(target);
    if (desk == nullptr) {
        // The target may be the desk itself or an object that has the desk as a component, so both
        // are tried.
        if (auto* components = dynamic_cast<IHasComponents*>(target))
            desk = components->GetComponent<Workstations::ICheckInStation>();
    }
    if (desk != nullptr && desk->HasClient()) {
        // The desk's current drop-off point: the desk itself takes no pets.
        auto* dropOff = desk->CurrentDropOff();
        // A desk with a client but no free slot turns the plain failure into PetDropOffFull. With
        // no current drop-off point the original result stands.
        if (dropOff != nullptr && !dropOff->HasAvailableSlot())
            return WorkerInteractionResult::CreateFail(BlockTypes::PetDropOffFull);
    }
    return result;
}

void Receptionist::HandleSpeedBooster(Boosters::Events::CourierSpeedBoosterEvent* event) {
    if (event == nullptr) return;
    auto bonus = std::make_shared<StatusEffects::SpeedBonus>(event->SpeedBonusPercent());
    // Held in this worker's own list, which HandleLevelEnded empties, so the bonus lasts until the
    // level ends.
    _speedBonuses.push_back(bonus);
    AddStatusEffect(bonus);
    OnSpeedBoosterActive.Emit(true);
}

}  // namespace Voredude::Gameplay::Workers
