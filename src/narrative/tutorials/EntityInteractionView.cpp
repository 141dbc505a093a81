/*
 * Binds highlight steps to entities of the level and holds the player to tapping them. The data
 * classes answer which entity a step points at; on entry the view turns that answer into a list of
 * runtime classes, starts listening for performed interactions and restricts taps to the list. A
 * performed interaction with one of those classes ends the step through Skip, and Exit sends the
 * same stored list back to lift the restriction. Matching goes by exact class and not by instance,
 * so another entity of a listed class also completes the step.
 */
#include "narrative/tutorials/EntityInteractionView.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "level/carrying/Carrier.h"
#include "level/carrying/ContainerSlot.h"
#include "level/carrying/ObjectContainerGroup.h"
#include "level/pets/Pet.h"
#include "level/rules/clients/Client.h"
#include "level/rules/events/InteractionEvents.h"
#include "level/workers/Courier.h"
#include "level/workers/IInteractable.h"
#include "level/workers/IWorkerProvider.h"
#include "level/workers/Worker.h"
#include "level/workstations/IWorkstation.h"
#include "level/workstations/IWorkstationService.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/TutorialHighlight.h"
#include "narrative/tutorials/TutorialTargets.h"

namespace Voredude::Tutorials {

using ServiceLocator::GameServices;

namespace {

// No workstation service, an unset type and a station that is not a Behaviour all end in null, so
// callers need a single check.
engine::GameObject* StationObject(const std::optional<std::type_index>& type) {
    auto* stations = TutorialTargets::Workstations();
    if (!stations || !type) return nullptr;
    auto* station = stations->GetWorkstation(*type);
    auto* behaviour = dynamic_cast<engine::Behaviour*>(station);
    return behaviour ? &behaviour->GetGameObject() : nullptr;
}

std::string ClassName(std::type_index type) {
    auto name = engine::TypeRegistry::Global().NameOf(type);
    // The fallback is the compiler's own type name, which may be mangled; it serves for log text
    // only.
    return name.empty() ? std::string(type.name()) : name;
}

}  // namespace

bool EntityInteractionViewData::Initialized() const {
    auto* main = MainObject();
    // The destroyed check stands before GetGameObject, so a dead highlight is not asked for its
    // components.
    return main && !main->IsDestroyed() && main->GetGameObject().GetComponent<Gameplay::IInteractable>();
}

Gameplay::IInteractable* EntityInteractionViewData::Interactable() const {
    // The raw pointer counts only while the life reference is alive. After that, or when only a
    // highlight was bound, the entity is looked up on the highlight's object.
    if (_interactable && _interactableLife.IsAlive()) return _interactable;
    auto* main = MainObject();
    return main ? main->GetGameObject().GetComponent<Gameplay::IInteractable>() : nullptr;
}

std::optional<std::type_index> EntityInteractionViewData::InteractableType() const {
    auto* interactable = Interactable();
    if (!interactable) return std::nullopt;
    // Dereferencing gives the runtime class, not IInteractable. The null check above matters, as
    // typeid on a dereferenced null pointer throws.
    return std::type_index(typeid(*interactable));
}

void EntityInteractionViewData::Setup(Gameplay::IInteractable* interactable) {
    _interactable = interactable;
    // The cross-cast reaches the engine::Object part of the same entity, which is what the
    // reference can track.
    _interactableLife = engine::Ref<engine::Object>(dynamic_cast<engine::Object*>(interactable));
    if (!interactable) {
        HighlightViewData::Setup(nullptr);
        return;
    }
    HighlightViewData::Setup(TutorialTargets::EnsureWorldHighlight(interactable->Transform()));
}

Dialogues::TutorialHighlight* WorkstationInteractionViewData::MainObject() const {
    auto* object = StationObject(_type);
    if (!object) return nullptr;
    if (auto* highlight = object->GetComponent<Dialogues::TutorialHighlight>()) return highlight;
    // _type is known to be set here, because StationObject returns null without it.
    engine::Log::Error("No highlight component was found in the " + ClassName(*_type));
    return nullptr;
}

Gameplay::IInteractable* WorkstationInteractionViewData::Interactable() const {
    // The entity bound through the base's Setup is not consulted, so only _type decides which
    // station is returned.
    auto* stations = TutorialTargets::Workstations();
    if (!stations || !_type) return nullptr;
    return dynamic_cast<Gameplay::IInteractable*>(stations->GetWorkstation(*_type));
}

void WorkstationInteractionViewData::Read(const nlohmann::json& json,
                                          Dialogues::DialogueReadContext& context) {
    EntityInteractionViewData::Read(json, context);
    _type = context.Type(json, "_type");
    // Without a type both the highlight and the station lookup would give null, so the gap is
    // reported while reading and not during play.
    if (!_type) context.Fail("_type", "a station step names the station's class");
}

void PetInteractionViewData::Setup(Gameplay::Clients::Client* client) {
    // The client is recorded even if it brought no pet; the entity part then receives null, which
    // replaces an earlier pet and its highlight.
    ClientBinding::Setup(client);
    EntityInteractionViewData::Setup(
        client && client->Pet() ? static_cast<Gameplay::IInteractable*>(client->Pet()) : nullptr);
}

EntityInteractionViewData* EntityInteractionView::Data() const {
    return dynamic_cast<EntityInteractionViewData*>(DialogueView::Data());
}

// A pet lying somewhere is tapped through what holds it (a cushion's slot, the station that
// served it, which stand for the pet), so that holder's class counts as the pet's.
std::vector<std::type_index> EntityInteractionView::GetInteractableTypes() const {
    std::vector<std::type_index> types;
    auto* data = Data();
    if (auto type = data ? data->InteractableType() : std::nullopt) types.push_back(*type);
    auto* pet = data ? dynamic_cast<Gameplay::Pets::Pet*>(data->Interactable()) : nullptr;
    auto* container = pet ? pet->Container() : nullptr;
    auto* holder = dynamic_cast<Gameplay::IInteractable*>(container);
    // A pet in a slot that is itself interactable gives two classes, the pet's and the slot's. If
    // the container is not interactable, the station on the same object is tried instead. A pet
    // without a container passes through both casts as null and gives its own class alone.
    if (!holder) {
        if (auto* behaviour = dynamic_cast<engine::Behaviour*>(container))
            holder = dynamic_cast<Gameplay::IInteractable*>(
                behaviour->GetGameObject().GetComponent<Gameplay::Workstations::IWorkstation>());
    }
    if (holder) types.push_back(std::type_index(typeid(*holder)));
    return types;
}

std::vector<std::type_index> WorkstationInteractionView::GetInteractableTypes() const {
    auto types = EntityInteractionView::GetInteractableTypes();
    // An empty list means no station was found, and it stays empty so that a slot class is not
    // added on its own.
    if (types.empty()) return types;
    auto* data = dynamic_cast<WorkstationInteractionViewData*>(DialogueView::Data());
    auto* object = data ? StationObject(data->Type()) : nullptr;
    auto* group = object ? object->GetComponent<Gameplay::ObjectContainerGroup>() : nullptr;
    // The emptiness check must come before front(), which is undefined on an empty list. A station
    // with three slots adds only the class of slot 0, yet other slots of that same class match
    // too.
    if (group && !group->IsDestroyed() && !group->Slots().empty() && group->Slots().front())
        types.push_back(std::type_index(typeid(*group->Slots().front())));
    return types;
}

void EntityInteractionView::Enter() {
    auto* data = Data();
    auto* interactable = data ? data->Interactable() : nullptr;
    if (!interactable) {
        engine::Log::Error("[EntityInteractionView] The step '" + (data ? data->Name() : std::string()) +
                           "' has nothing in the level to point at; it is left");
        // Leaving before anything is registered keeps _listening false, so Exit does not lift a
        // restriction that was never made.
        Skip();
        return;
    }
    HighlightView::Enter();
    if (!data->Skippable()) {
        if (auto* workers = TutorialTargets::Workers()) {
            std::vector<Gameplay::Workers::Worker*> all;
            workers->GetWorkers(all);
            for (auto* worker : all) {
                // The search ends at the first worker able to interact with the entity. That
                // worker is stopped if it is not performing a task and left alone if it is.
                if (!worker || !worker->CanInteract(interactable)) continue;
                if (!worker->IsPerformingTask()) worker->Stop();
                break;
            }
        }
    }
    // Worked out once and kept: a pet that moves during the step changes its container, and a
    // second computation could give HandleInteraction and Exit a different list.
    _restricted = GetInteractableTypes();
    if (auto* events = GameServices::GetService<IEventManager>()) {
        events->AddEventListener<Gameplay::Events::InteractionPerformedEvent>(
            this, &EntityInteractionView::HandleInteraction);
        // Stands for both the listener and the restriction; without an event manager neither
        // exists and Exit skips both.
        _listening = true;
        events->DispatchEvent(Gameplay::Events::RestrictInteractionEvent(_restricted));
    }
}

engine::Task<> EntityInteractionView::Show() {
    co_await HighlightView::Show();
    SetSkipButtonState(Data()->Skippable());
}

void EntityInteractionView::HandleInteraction(Gameplay::Events::InteractionPerformedEvent* performed) {
    if (_completed || !performed || !performed->Interactable()) return;
    const std::type_index type(typeid(*performed->Interactable()));
    if (std::find(_restricted.begin(), _restricted.end(), type) == _restricted.end()) return;
    // Set before Skip, so a further interaction arriving while the step is being left does not
    // skip again.
    _completed = true;
    Skip();
}

void EntityInteractionView::Exit() {
    HighlightView::Exit();
    if (!_listening) return;
    // Cleared first, so a repeated Exit neither removes the listener nor lifts the restriction
    // twice.
    _listening = false;
    if (auto* events = GameServices::GetService<IEventManager>()) {
        events->RemoveEventListener<Gameplay::Events::InteractionPerformedEvent>(
            this, &EntityInteractionView::HandleInteraction);
        events->DispatchEvent(Gameplay::Events::UnrestrictInteractionEvent(_restricted));
    }
}

void PickupPetInWorkstationView::Enter() {
    EntityInteractionView::Enter();
    // The base entry may already have left the step for want of an entity; the courier then keeps
    // what it carries.
    if (HasExited()) return;
    if (auto* courier = TutorialTargets::Courier()) {
        if (auto* carrier = courier->GetCarrier()) carrier->Release();
    }
}

void PetPatienceHighlightView::Enter() {
    auto* data = dynamic_cast<PetPatienceHighlightViewData*>(DialogueView::Data());
    auto* client = data ? data->Client() : nullptr;
    auto* pet = client ? client->Pet() : nullptr;
    auto* meter = pet ? TutorialTargets::PetPatienceMeter(*pet) : nullptr;
    // One check covers wrong step data, a client that is gone, a client without a pet and a pet
    // without a meter.
    if (!meter) {
        engine::Log::Error("[PetPatienceHighlightView] The step '" + (data ? data->Name() : std::string()) +
                           "' finds no patience meter to point at; it is left");
        Skip();
        return;
    }
    // The meter must be bound before the base entry, since until now the step only had its client.
    data->Setup(meter);
    HighlightView::Enter();
}

}  // namespace Voredude::Tutorials
