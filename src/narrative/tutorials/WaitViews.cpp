/*
 * Carries out the tutorial's wait steps: the data classes read a step's settings and tell whether
 * it is ready, and the views subscribe to level signals or events and finish the step when the
 * right one fires. WaitView::Enter sets the cover and calls the kind's OnEnter, whose handlers end
 * in Complete. Signal subscriptions live in _connections, which Exit empties; the two kinds that
 * use the event manager remove their listeners themselves. A view that casts Data() relies on
 * being paired with the data class of its own kind.
 */
#include "narrative/tutorials/WaitViews.h"

#include <nlohmann/json.hpp>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/StatusEffect.h"
#include "core/StatusEffectsComponent.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "level/carrying/ICarriableObject.h"
#include "level/carrying/IHasObject.h"
#include "level/controller/ControllerEvents.h"
#include "level/equipment/EquipmentComponent.h"
#include "level/equipment/IEquipment.h"
#include "level/pets/Pet.h"
#include "level/rules/clients/Client.h"
#include "level/rules/clients/states/ClientStates.h"
#include "level/rules/events/InteractionEvents.h"
#include "level/rules/pets/PetPatience.h"
#include "level/rules/pets/services/IServiceable.h"
#include "level/stations/services/PetServiceStation.h"
#include "level/workers/Courier.h"
#include "level/workstations/ICleanable.h"
#include "level/workstations/IWorkstation.h"
#include "level/workstations/IWorkstationService.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/tutorials/TutorialTargets.h"

namespace Voredude::Tutorials {

using Gameplay::Clients::Client;
using ServiceLocator::GameServices;

namespace {

// Null covers several cases alike: no class named, no station service, no such station, a station
// that is not an engine behaviour, or one already destroyed.
engine::GameObject* StationObject(const std::optional<std::type_index>& type) {
    auto* stations = TutorialTargets::Workstations();
    if (!stations || !type) return nullptr;
    auto* behaviour = dynamic_cast<engine::Behaviour*>(stations->GetWorkstation(*type));
    return behaviour && !behaviour->IsDestroyed() ? &behaviour->GetGameObject() : nullptr;
}

Gameplay::Workstations::ICleanable* CleanableOf(const std::optional<std::type_index>& type) {
    auto* object = StationObject(type);
    return object ? object->GetComponent<Gameplay::Workstations::ICleanable>() : nullptr;
}

Gameplay::Stations::PetServiceStation* ServiceStationOf(const std::optional<std::type_index>& type) {
    auto* object = StationObject(type);
    return object ? object->GetComponent<Gameplay::Stations::PetServiceStation>() : nullptr;
}

}  // namespace

void WaitViewData::Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) {
    ViewData::Read(json, context);
    // Kinds built without the field do not look for it in the JSON. For the others the
    // constructor's value is handed in as the fallback, which is true for the client-spawned step.
    if (_hasRestrictField)
        _restrictInteraction = context.Bool(json, "_restrictInteraction", _restrictInteraction);
}

Gameplay::Pets::Pet* ClientWaitViewData::Pet() const {
    auto* client = Client();
    return client ? client->Pet() : nullptr;
}

void TypedWaitViewData::Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) {
    WaitViewData::Read(json, context);
    // _field is the key the kind gave its constructor, such as "_object" for the equipment step. A
    // kind with an optional class accepts an empty result without complaint.
    _type = context.Type(json, _field);
    if (_required && !_type) context.Fail(_field, "the step names a class");
}

void WaitPetContainerChangeViewData::Read(const nlohmann::json& json,
                                          Dialogues::DialogueReadContext& context) {
    ClientWaitViewData::Read(json, context);
    _container = context.Type(json, "_container");
    if (!_container) context.Fail("_container", "the step names the container's class");
}

void WaitPetStatusEffectAddedViewData::Read(const nlohmann::json& json,
                                            Dialogues::DialogueReadContext& context) {
    ClientWaitViewData::Read(json, context);
    _type = context.Type(json, "_type");
    if (!_type) context.Fail("_type", "the step names the status effect's class");
}

// --- The pattern ---

void WaitView::Enter() {
    auto* data = dynamic_cast<WaitViewData*>(Data());
    // The cover is set before OnEnter because OnEnter may complete the step at once.
    if (_background) _background->SetActive(data && data->RestrictInteraction());
    OnEnter();
}

// Dropping the scoped connections disconnects the handlers, which capture this and must not fire
// once the step is left.
void WaitView::Exit() {
    _connections.clear();
}

void WaitView::Complete() {
    // A signal can fire again, or arrive after the exit; both are turned away here. The flag is
    // set before Skip so that a call coming back in from there finds the step complete.
    if (_complete || HasExited()) return;
    _complete = true;
    Skip();
}

// Without client-bound data, then is not run. For a client already bound it runs within this call,
// so its subscriptions are in place before OnEnter returns.
void WaitView::WhenClientBound(std::function<void(Client&)> then) {
    auto* data = ClientData();
    if (!data) return;
    if (auto* client = data->Client()) {
        then(*client);
        return;
    }
    StartViewTask([this, data, then = std::move(then)]() -> engine::Task<> {
        while (data->Client() == nullptr) co_await engine::NextFrame();
        then(*data->Client());
    }).Forget();
}

// --- Client-bound kinds ---

void WaitClientSpawnedView::OnEnter() {
    // The binding is itself the condition: once there is a client, the step is over.
    WhenClientBound([this](Client&) { Complete(); });
}

void WaitClientEnterPetshopView::OnEnter() {
    WhenClientBound([this](Client& client) {
        _connections.emplace_back(client.OnEnteredShop.Connect([this] { Complete(); }));
    });
}

void WaitClientCheckingInRequestView::OnEnter() {
    WhenClientBound([this](Client& client) {
        auto* state = client.GetState<Gameplay::Clients::States::CheckingIn>();
        if (!state) return;
        _connections.emplace_back(state->OnServiceBegin.Connect([this] { Complete(); }));
    });
}

void WaitClientCheckingOutRequestView::OnEnter() {
    auto* client = ClientData() ? ClientData()->Client() : nullptr;
    auto* state = client ? client->GetState<Gameplay::Clients::States::CheckingOut>() : nullptr;
    if (!state) return;
    // The begin signal of a service already under way has gone by, so that case is asked for
    // first. _hasBegunCheckingOut marks it alone and stays false when the signal below completes
    // the step.
    if (state->HasBegunService()) {
        _hasBegunCheckingOut = true;
        Complete();
        return;
    }
    _connections.emplace_back(state->OnServiceBegin.Connect([this] { Complete(); }));
}

void WaitClientShoppingRequestView::OnEnter() {
    WhenClientBound([this](Client& client) {
        // The step helps bring about what it waits for, by marking the client as wanting to shop.
        client.SetWantsToGoShopping(true);
        auto* state = client.GetState<Gameplay::Clients::States::Shopping>();
        if (!state) return;
        _connections.emplace_back(state->OnServiceBegin.Connect([this] { Complete(); }));
    });
}

void WaitClientShoppingFinishedView::OnEnter() {
    auto* client = ClientData() ? ClientData()->Client() : nullptr;
    if (!client) return;
    using Gameplay::Clients::ClientState;
    using Gameplay::Clients::States::Shopping;
    _connections.emplace_back(
        client->StateMachine().OnStateChanged.Connect([this](ClientState* previous, ClientState* current) {
            // Both sides are tested, so what counts is going from Shopping to something else:
            // Shopping to Leaving completes the step, while CheckingOut to Leaving or Shopping to
            // Shopping does not.
            if (dynamic_cast<Shopping*>(previous) && !dynamic_cast<Shopping*>(current)) Complete();
        }));
}

void WaitClientLeavingView::OnEnter() {
    auto* client = ClientData() ? ClientData()->Client() : nullptr;
    // A missing client is treated as already gone, so the step ends instead of waiting for a
    // departure that cannot be observed.
    if (!client) {
        Complete();
        return;
    }
    using Gameplay::Clients::ClientState;
    _connections.emplace_back(
        client->StateMachine().OnStateChanged.Connect([this](ClientState*, ClientState* current) {
            if (dynamic_cast<Gameplay::Clients::States::Leaving*>(current)) Complete();
        }));
}

void WaitPetContainerChangeView::OnEnter() {
    auto* data = dynamic_cast<WaitPetContainerChangeViewData*>(Data());
    WhenClientBound([this, data](Client& client) {
        auto* pet = client.Pet();
        if (!pet) return;
        _connections.emplace_back(pet->OnContainerChanged.Connect(
            [this, data](Gameplay::IHasObject*, Gameplay::IHasObject* current) {
                // typeid gives the object's exact class, so a container derived from the named one
                // does not match. A null container leaves the step waiting.
                if (current && data->ContainerType() &&
                    std::type_index(typeid(*current)) == *data->ContainerType())
                    Complete();
            }));
    });
}

void WaitPetPatienceChangeView::OnEnter() {
    WhenClientBound([this](Client& client) {
        auto* pet = client.Pet();
        if (!pet || !pet->Patience()) return;
        // The new level is not looked at, so a rise and a fall count alike.
        _connections.emplace_back(
            pet->Patience()->OnPatienceLevelChanged().Connect([this](int) { Complete(); }));
    });
}

void WaitPetServiceFinishedView::OnEnter() {
    WhenClientBound([this](Client& client) {
        auto* pet = client.Pet();
        if (!pet || !pet->Services()) return;
        // Neither the kind of service nor the flag is examined: whichever service finishes first
        // ends the step.
        _connections.emplace_back(pet->Services()->OnServiceFinished().Connect(
            [this](const Gameplay::ServiceType*, bool) { Complete(); }));
    });
}

void WaitPetStatusEffectAddedView::OnEnter() {
    auto* data = dynamic_cast<WaitPetStatusEffectAddedViewData*>(Data());
    WhenClientBound([this, data](Client& client) {
        auto* pet = client.Pet();
        if (!pet || !data->StatusEffectType()) return;
        const auto type = *data->StatusEffectType();
        auto& effects = pet->StatusEffects();
        _connections.emplace_back(
            effects.OnEffectAdded.Connect([this, type](StatusEffects::StatusEffect* effect) {
                if (effect && std::type_index(typeid(*effect)) == type) Complete();
            }));
        // The pet may have gained the effect before the step began, so it is also asked for
        // directly. Subscribing first leaves no gap, and Complete acts once even if both report
        // it.
        if (effects.HasEffect(type)) Complete();
    });
}

// --- Courier, station and event kinds ---

void WaitCarriableObjectChangeView::OnEnter() {
    auto* data = dynamic_cast<WaitCarriableObjectChangeViewData*>(Data());
    auto* courier = TutorialTargets::Courier();
    // Without a courier the signal could never come and the tutorial would stand still, so the
    // step completes after logging the error.
    if (!courier) {
        engine::Log::Error("[WaitCarriableObjectChangeView] The level has no courier; the step is left");
        Complete();
        return;
    }
    _connections.emplace_back(courier->OnCarriedObjectChanged().Connect(
        [this, data](Gameplay::ICarriableObject*, Gameplay::ICarriableObject* current) {
            const auto& type = data->ObjectType();
            // With a class named, taking up an object of exactly that class completes the step,
            // and a null current does not. With none named it is the reverse: null completes it
            // and an object leaves it waiting.
            if (current ? (type && std::type_index(typeid(*current)) == *type) : !type) Complete();
        }));
}

void WaitEquipmentChangeView::OnEnter() {
    auto* data = dynamic_cast<WaitEquipmentChangeViewData*>(Data());
    auto* courier = TutorialTargets::Courier();
    auto* equipment = courier ? courier->GetEquipment() : nullptr;
    // A missing courier and a courier without equipment end alike: nothing could signal, so the
    // step is not held.
    if (!equipment) {
        engine::Log::Error(
            "[WaitEquipmentChangeView] The level has no courier with equipment; the step is left");
        Complete();
        return;
    }
    _connections.emplace_back(equipment->OnEquipmentAdded.Connect([this, data](Gameplay::IEquipment* added) {
        if (added && data->EquipmentType() && std::type_index(typeid(*added)) == *data->EquipmentType())
            Complete();
    }));
}

void WaitCourierInteractionFailedView::OnEnter() {
    auto* courier = TutorialTargets::Courier();
    if (!courier) {
        engine::Log::Error("[WaitCourierInteractionFailedView] The level has no courier; the step is left");
        Complete();
        return;
    }
    _connections.emplace_back(courier->OnInteractionFailed.Connect([this] { Complete(); }));
}

bool WaitCleaningFinishedViewData::Initialized() const {
    return CleanableOf(Type()) != nullptr;
}

void WaitCleaningFinishedView::OnEnter() {
    auto* data = dynamic_cast<WaitCleaningFinishedViewData*>(Data());
    auto* cleanable = CleanableOf(data->Type());
    if (!cleanable) return;
    // The same signal also reports a station getting dirty, which leaves the step waiting.
    _connections.emplace_back(cleanable->OnDirtyChanged().Connect([this](bool isDirty) {
        if (!isDirty) Complete();
    }));
    // A station already clean on entry has no cleaning left to report, so the step ends at once.
    // The test follows the subscription so that no change slips between them.
    if (!cleanable->IsDirty()) Complete();
}

bool WaitCleaningBoosterFinishedViewData::AreAllWorkstationsClean() {
    auto* stations = TutorialTargets::Workstations();
    if (!stations) return true;
    std::vector<Gameplay::Workstations::IWorkstation*> all;
    stations->GetWorkstations(all);
    for (auto* station : all) {
        auto* behaviour = dynamic_cast<engine::Behaviour*>(station);
        auto* cleanable = behaviour
                              ? behaviour->GetGameObject().GetComponent<Gameplay::Workstations::ICleanable>()
                              : nullptr;
        // Stations without an ICleanable are ignored. Given a clean station, one that cannot get
        // dirty and a dirty one, the loop passes the first two and returns false at the third.
        if (cleanable && cleanable->IsDirty()) return false;
    }
    return true;
}

bool WaitCleaningBoosterFinishedViewData::Initialized() const {
    return AreAllWorkstationsClean();
}

void WaitCleaningBoosterFinishedView::OnEnter() {
    if (auto* events = GameServices::GetService<IEventManager>()) {
        events->AddEventListener<Gameplay::Events::CleanStationBoosterAnimationFinishedEvent>(
            this, &WaitCleaningBoosterFinishedView::HandleFinished);
        // This listener is not held in _connections, so the flag records that Exit has one to
        // remove.
        _listening = true;
    }
}

void WaitCleaningBoosterFinishedView::HandleFinished(
    Gameplay::Events::CleanStationBoosterAnimationFinishedEvent*) {
    Complete();
}

void WaitCleaningBoosterFinishedView::Exit() {
    WaitView::Exit();
    // The exchange clears the flag as it reads it, so a second Exit, or one after OnEnter found no
    // event manager, removes nothing.
    if (!std::exchange(_listening, false)) return;
    if (auto* events = GameServices::GetService<IEventManager>())
        events->RemoveEventListener<Gameplay::Events::CleanStationBoosterAnimationFinishedEvent>(
            this, &WaitCleaningBoosterFinishedView::HandleFinished);
}

bool WaitWorkstationServiceFinishedViewData::Initialized() const {
    return ServiceStationOf(Type()) != nullptr;
}

void WaitWorkstationServiceFinishedView::OnEnter() {
    auto* data = dynamic_cast<WaitWorkstationServiceFinishedViewData*>(Data());
    auto* station = ServiceStationOf(data->Type());
    if (!station) return;
    // The subscription is to the one station found at entry, and any service finished there
    // counts.
    _connections.emplace_back(station->OnServiceFinished.Connect([this] { Complete(); }));
}

void WaitWorkstationUpgradeFinishedView::OnEnter() {
    if (auto* events = GameServices::GetService<IEventManager>()) {
        events->AddEventListener<Gameplay::Events::WorkstationUpgradeFinishedEvent>(
            this, &WaitWorkstationUpgradeFinishedView::HandleFinished);
        _listening = true;
    }
}

// The event is not examined, so an upgrade of any station ends the step.
void WaitWorkstationUpgradeFinishedView::HandleFinished(Gameplay::Events::WorkstationUpgradeFinishedEvent*) {
    Complete();
}

void WaitWorkstationUpgradeFinishedView::Exit() {
    // This override replaces the base Exit, which must still be called to empty _connections.
    WaitView::Exit();
    if (!std::exchange(_listening, false)) return;
    if (auto* events = GameServices::GetService<IEventManager>())
        events->RemoveEventListener<Gameplay::Events::WorkstationUpgradeFinishedEvent>(
            this, &WaitWorkstationUpgradeFinishedView::HandleFinished);
}

}  // namespace Voredude::Tutorials
