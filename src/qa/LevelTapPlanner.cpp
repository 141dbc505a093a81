#include "qa/LevelTapPlanner.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInjector.h"
#include "level/carrying/ICarriableObject.h"
#include "level/carrying/IObjectCarrier.h"
#include "level/controller/GameplaySystem.h"
#include "level/equipment/EquipmentComponent.h"
#include "level/equipment/IHasEquipments.h"
#include "level/equipment/Item.h"
#include "level/equipment/ReptileGloves.h"
#include "level/pets/Pet.h"
#include "level/pets/effects/Markers.h"
#include "level/rules/pets/PetPatience.h"
#include "level/rules/pets/capital/PetAquarium.h"
#include "level/rules/pets/services/IServiceable.h"
#include "level/scene/LevelSceneBuilder.h"
#include "level/stations/containers/ServicingStationPetContainer.h"
#include "level/stations/resting/RestingStations.h"
#include "level/stations/services/PetServiceStation.h"
#include "level/stations/services/TreatmentStations.h"
#include "level/workers/Courier.h"
#include "level/workers/IInteractable.h"
#include "level/workers/WorkerOrders.h"
#include "level/workers/WorkerStates.h"
#include "level/workstations/GameplayTask.h"
#include "level/workstations/ICleanable.h"
#include "level/workstations/IWorkstation.h"
#include "startup/IdleScenes.h"

namespace Voredude::QA {

namespace {

using Gameplay::Scene::Tappable;
using Gameplay::Scene::TappableKind;

// An object is not tapped again this soon: its order needs time to show.
constexpr double kSecondsBeforeTappingAgain = 3.0;
// A pet carried this long with nowhere to go is put down, so the courier's hands are free.
constexpr double kSecondsBeforePuttingDown = 8.0;

// The level HUD's release button, when a tap would press it now.
std::optional<engine::Vector2> ReleaseButton() {
    auto* engine = engine::Engine::Current();
    auto* scene = engine ? engine->Scenes().GetSceneByName("GameplayScreen") : nullptr;
    auto* button = scene ? scene->Find("GameplayScreen/Content/ReleaseButton") : nullptr;
    auto* selectable = button ? button->GetComponent<engine::ui::Button>() : nullptr;
    if (!button || !button->ActiveInHierarchy() || !selectable || !selectable->IsInteractable() ||
        !engine::ui::PointerInjector::IsReachable(*button))
        return std::nullopt;
    return engine::ui::PointerInjector::CenterOf(*button);
}

const char* KindName(TappableKind kind) {
    switch (kind) {
        case TappableKind::Client:
            return "Client";
        case TappableKind::Pet:
            return "Pet";
        case TappableKind::Station:
            return "Station";
        case TappableKind::Worker:
            return "Worker";
    }
    return "?";
}

double GameTime() {
    auto* engine = engine::Engine::Current();
    return engine ? engine->Time() : 0;
}

bool IsInteractable(const Tappable& t) {
    if (!t.OnScreen || !t.Object || !t.Object->ActiveInHierarchy()) return false;
    auto* interactable = t.Object->GetComponent<Gameplay::IInteractable>();
    return interactable && interactable->IsInteractable();
}

// A station that gives the service and has room for the pet now.
bool CanTake(const Tappable& station, Gameplay::Pets::Pet* pet, const Gameplay::ServiceType* service) {
    auto* serviceStation = station.Object->GetComponent<Gameplay::Stations::PetServiceStation>();
    if (!serviceStation || serviceStation->ServiceType() != service) return false;
    auto* container = serviceStation->PetContainer();
    std::string blocked;
    return container && pet && container->CanStore(pet, blocked);
}

const Gameplay::ServiceType* WantedService(Gameplay::Pets::Pet* pet) {
    auto* services = pet ? pet->Services() : nullptr;
    return services ? services->CurrentService() : nullptr;
}

// Whether the pet sits in a container that belongs to the object (or below it).
bool IsHeldBy(Gameplay::Pets::Pet* pet, const engine::GameObject* object) {
    auto* component = pet ? dynamic_cast<engine::Behaviour*>(pet->Container()) : nullptr;
    for (const engine::GameObject* at = component ? &component->GetGameObject() : nullptr; at;
         at = at->Parent())
        if (at == object) return true;
    return false;
}

// Whether the courier wears the reptile gloves.
bool WearsGloves(const Gameplay::Workers::Courier* courier) {
    auto* wearer = courier ? courier->GetGameObject().GetComponent<Gameplay::IHasEquipments>() : nullptr;
    return wearer && wearer->GetEquipmentComponent().HasEquipment<Gameplay::ReptileGloves>();
}

// A pet that lies in a container (not a carrier's hands) and that a courier may take now; a
// reptile only when a courier wears the gloves. `needsGloves` tells a reptile that waits for them.
bool IsWaitingToBeFetched(Gameplay::Pets::Pet* pet, bool gloves, bool* needsGloves = nullptr) {
    if (!pet || !pet->IsInContainer() || dynamic_cast<Gameplay::IObjectCarrier*>(pet->Container()))
        return false;
    // A pet in an aquarium its owner still holds (in the line at the desk) is not in the shop
    // yet: a tap on it lands on whatever stands there.
    auto* slot = dynamic_cast<engine::Behaviour*>(pet->Container());
    for (const engine::GameObject* at = slot ? &slot->GetGameObject() : nullptr; at; at = at->Parent())
        if (auto* aquarium = at->GetComponent<Gameplay::Pets::Capital::PetAquarium>()) {
            if (dynamic_cast<Gameplay::IObjectCarrier*>(aquarium->Container())) return false;
            break;
        }
    std::string blocked;
    if (pet->CanBePickedUp(nullptr, blocked)) return true;
    if (blocked != "WithoutGloves") return false;
    if (needsGloves && !gloves) *needsGloves = true;
    return gloves;
}

}  // namespace

void LevelTapPlanner::BeginLook() {
    _looking = true;
    _lookTaken = false;
}

void LevelTapPlanner::EndLook() {
    _looking = false;
    _lookTaken = false;
}

const std::vector<Tappable>& LevelTapPlanner::Look(Gameplay::Scene::LevelScene& level) {
    if (_looking && _lookTaken && _lookLevel == &level) return _look;
    _look = level.Tappables();
    _lookLevel = &level;
    _lookTaken = _looking;
    return _look;
}

std::optional<engine::Vector2> LevelTapPlanner::NextTap() {
    // The level scene of the pet shop that stands on the map.
    auto* level = Master::Startup::PetShopLevelScene::Current();
    if (!level) return std::nullopt;
    return NextTap(*level);
}

std::optional<std::string> LevelTapPlanner::WantedBooster() {
    auto* level = Master::Startup::PetShopLevelScene::Current();
    if (!level) return std::nullopt;
    return WantedBooster(*level);
}

std::optional<std::string> LevelTapPlanner::WantedBooster(Gameplay::Scene::LevelScene& level) {
    if (level.IsTornDown()) return std::nullopt;
    auto* system = level.System();
    if (!system || system->Phase() != Gameplay::GameplaySystem::LevelPhase::Running) return std::nullopt;
    bool dirty = false, impatient = false;
    for (const auto& t : Look(level)) {
        if (!t.Object) continue;
        if (auto* pet = t.Object->GetComponent<Gameplay::Pets::Pet>()) {
            if (pet->HasStatusEffect<Gameplay::StatusEffects::Escaped>())
                return std::string("back_to_station");
            auto* patience = pet->Patience();
            if (patience && patience->IsPatienceAtLastLevel() && !patience->IsPatienceAtFirstLevel())
                impatient = true;
        }
        if (auto* station = t.Object->GetComponent<Gameplay::Stations::PetServiceStation>()) {
            if (station->Cleanable() && station->Cleanable()->IsDirty()) dirty = true;
        }
    }
    if (dirty) return std::string("clean_station");
    if (impatient) return std::string("pet_happy");
    return std::nullopt;
}

std::optional<engine::Vector2> LevelTapPlanner::NextTap(Gameplay::Scene::LevelScene& level) {
    if (level.IsTornDown()) return std::nullopt;
    auto* system = level.System();
    if (!system || system->Phase() != Gameplay::GameplaySystem::LevelPhase::Running) return std::nullopt;
    const double now = GameTime();
    // Objects tapped long ago (some gone since) are forgotten.
    std::erase_if(_lastTapped,
                  [now](const auto& entry) { return now - entry.second > 10 * kSecondsBeforeTappingAgain; });
    const auto& all = Look(level);
    // A pet no courier carries any more starts afresh.
    std::erase_if(_carriedSince, [&all](const auto& entry) {
        for (auto& t : all)
            if (auto* courier = t.Kind == TappableKind::Worker
                                    ? t.Object->GetComponent<Gameplay::Workers::Courier>()
                                    : nullptr)
                if (auto* carried = courier->CarriedObject();
                    carried && carried->AsPet() &&
                    carried->AsPet()->GetGameObject().InstanceId() == entry.first)
                    return false;
        return true;
    });
    std::vector<Gameplay::Workers::Courier*> couriers;
    std::vector<Tappable> stations, pets, others;
    for (const auto& t : all) {
        if (t.Object && t.Kind == TappableKind::Worker)
            if (auto* courier = t.Object->GetComponent<Gameplay::Workers::Courier>())
                couriers.push_back(courier);
    }
    const bool gloves = std::any_of(couriers.begin(), couriers.end(), WearsGloves);
    bool reptileWaitsForGloves = false;
    for (const auto& t : all) {
        if (!t.Object || t.Kind == TappableKind::Worker) continue;
        // A pet resting in a container is not itself a target: a tap on it lands on the
        // container that holds it, which sends a courier to fetch it. A pet in someone's arms
        // (a courier's, or its owner's on the way out) is nobody's to fetch.
        if (t.Kind == TappableKind::Pet && t.OnScreen) {
            if (auto* pet = t.Object->GetComponent<Gameplay::Pets::Pet>();
                IsWaitingToBeFetched(pet, gloves, &reptileWaitsForGloves))
                pets.push_back(t);
        }
        if (!IsInteractable(t)) continue;
        if (t.Kind == TappableKind::Station) stations.push_back(t);
        // Stations are tapped only to bring them a carried pet: a tap on an idle station would
        // only send a worker away from where it is needed.
        if (t.Kind != TappableKind::Station) others.push_back(t);
    }
    auto answer = [&](const Tappable& t, const char* why) -> std::optional<engine::Vector2> {
        _lastTapped[t.Object->InstanceId()] = now;
        _lastReason = std::string(KindName(t.Kind)) + " " + t.Name + " (" + why + ")";
        return t.ScreenPoint;
    };
    auto rested = [&](const Tappable& t) {
        auto it = _lastTapped.find(t.Object->InstanceId());
        return it == _lastTapped.end() || now - it->second >= kSecondsBeforeTappingAgain;
    };

    if (_pendingStation) {
        const uint64_t pending = _pendingStation;
        _pendingStation = 0;
        for (const auto& station : stations)
            if (station.Object->InstanceId() == pending) return answer(station, "takes the fetched pet");
    }
    const Tappable* playPen = nullptr;
    for (const auto& station : stations)
        if (station.Name == "PlayPen") playPen = &station;
    for (auto* courier : couriers) {
        const int orders = courier->Orders().Count();
        auto* carried = courier->CarriedObject();
        if (auto* item = dynamic_cast<Gameplay::Item*>(carried); item && orders == 0) {
            // Food in the courier's hands goes to the pet that wishes for it.
            for (const auto& t : pets) {
                auto* wisher = t.Object->GetComponent<Gameplay::Pets::Pet>();
                if (rested(t) && wisher && wisher->WantsItem(item)) return answer(t, "wishes for the food");
            }
            continue;
        }
        auto* pet = carried ? carried->AsPet() : nullptr;
        if (!pet || orders > 0) continue;
        if (auto* service = WantedService(pet)) {
            for (const auto& station : stations)
                if (rested(station) && CanTake(station, pet, service))
                    return answer(station, "takes the carried pet");
            // No station has room for it (a served pet may be what holds the station up): it
            // waits on a cushion, so the courier's hands are free to fetch the served pet. The
            // slots, not the cushion, take the tap.
            for (const auto& t : all) {
                auto* cushion =
                    t.Object ? t.Object->GetComponent<Gameplay::Stations::GenericPetCushion>() : nullptr;
                if (!t.OnScreen || !rested(t) || !cushion || !cushion->SlotGroup()) continue;
                for (auto* slot : cushion->SlotGroup()->ActiveSlots()) {
                    std::string blocked;
                    if (!slot || !slot->IsInteractable() || !slot->CanStore(pet, blocked)) continue;
                    Tappable at = t;
                    at.ScreenPoint = level.ScreenPoint(slot->GetGameObject());
                    return answer(at, "rests the carried pet");
                }
            }
            // Not even a cushion has room (the desk holds the last free slot for a pet checking
            // in): a player puts the pet down with the release button, so the courier can serve
            // the pets that hold the stations up, and fetches it again later.
            auto [it, fresh] = _carriedSince.try_emplace(pet->GetGameObject().InstanceId(), now);
            if (!fresh && now - it->second >= kSecondsBeforePuttingDown) {
                if (auto release = ReleaseButton()) {
                    _carriedSince.erase(it);
                    _lastReason = "the release button (nowhere to put the carried pet)";
                    return release;
                }
            }
        } else {
            // Every service done: the pet waits for its owner in the play pen.
            if (playPen && rested(*playPen)) return answer(*playPen, "takes the served pet");
        }
    }
    // New work waits until the couriers have done what they were told: a tap queued behind
    // other orders is carried out later, when the pet it meant may have moved on and the
    // courier's hands may hold another pet, which the tapped station then refuses.
    // A courier bending down for an object or busy at a station (putting on the gloves, serving)
    // has no order left but is not done either: a tap then would be carried out after the food
    // or the gloves are in hand, and undo them.
    const bool couriersIdle = std::all_of(couriers.begin(), couriers.end(), [](auto* courier) {
        return courier->Orders().Count() == 0 && !courier->CarriedObject() &&
               dynamic_cast<Gameplay::Workers::Idle*>(courier->CurrentState()) != nullptr;
    });
    if (!couriersIdle) return std::nullopt;
    // A station with work a worker can start now: a service, a cleaning, a check-in or out.
    for (const auto& station : stations) {
        if (!rested(station)) continue;
        // What the station offers a worker, as the game reads it when the tap lands: a station
        // carries several task providers (its service, its cleaning), so asking one of them
        // would miss a pet waiting for its service.
        auto* workstation = station.Object->GetComponent<Gameplay::Workstations::IWorkstation>();
        if (!workstation) continue;
        std::vector<Gameplay::Workstations::GameplayTask*> tasks;
        workstation->GetAvailableTasks(tasks);
        for (auto* task : tasks)
            if (task && !task->InProgress()) return answer(station, "has work to start");
    }
    // A waiting pet wishes for food and no courier carries any: a courier takes it from the
    // dispenser whose service the wish is (a wish runs on a patience of its own, so it goes first).
    const bool carriesFood = std::any_of(couriers.begin(), couriers.end(), [](auto* courier) {
        return dynamic_cast<Gameplay::Item*>(courier->CarriedObject()) != nullptr;
    });
    if (!carriesFood) {
        for (const auto& t : pets) {
            auto* service = WantedService(t.Object->GetComponent<Gameplay::Pets::Pet>());
            if (!service) continue;
            for (const auto& station : stations) {
                auto* dispenser = station.Object->GetComponent<Gameplay::Stations::IServiceStation>();
                if (!dispenser || dispenser->ServiceType() != service || !rested(station) ||
                    station.Object->GetComponent<Gameplay::Stations::PetServiceStation>())
                    continue;
                return answer(station, "gives the wished food");
            }
        }
    }
    // A reptile waits and no courier wears the gloves: a courier fetches them from the locker.
    if (reptileWaitsForGloves) {
        for (const auto& station : stations)
            if (rested(station) && station.Object->GetComponent<Gameplay::Stations::UtilityLocker>())
                return answer(station, "hands out the reptile gloves");
    }
    // A served pet still at a station goes to the play pen, where its owner collects it.
    for (const auto& t : pets) {
        if (!rested(t) || !playPen) continue;
        auto* pet = t.Object->GetComponent<Gameplay::Pets::Pet>();
        if (!pet || pet->NeedsAnyServices() || IsHeldBy(pet, playPen->Object)) continue;
        _pendingStation = playPen->Object->InstanceId();
        // The tap goes to the station that holds the pet: the pet's own point may lie over
        // something else (a bird hovers above its station, over the cushions).
        for (const auto& station : stations)
            if (IsHeldBy(pet, station.Object)) {
                _lastTapped[t.Object->InstanceId()] = now;
                return answer(station, "holds a served pet");
            }
        return answer(t, "is served");
    }
    // A waiting pet whose wanted service has room somewhere.
    for (const auto& t : pets) {
        if (!rested(t)) continue;
        auto* pet = t.Object->GetComponent<Gameplay::Pets::Pet>();
        auto* service = WantedService(pet);
        if (!pet || !service || !pet->IsInContainer()) continue;
        for (const auto& station : stations) {
            if (!CanTake(station, pet, service)) continue;
            _pendingStation = station.Object->InstanceId();
            return answer(t, "waits for a free station");
        }
    }
    // The clients and pets in turn, clients first, the longest untapped first.
    std::stable_sort(others.begin(), others.end(), [](const Tappable& a, const Tappable& b) {
        return static_cast<int>(a.Kind) < static_cast<int>(b.Kind);
    });
    const Tappable* best = nullptr;
    double bestTime = 0;
    for (const auto& t : others) {
        if (!rested(t)) continue;
        auto it = _lastTapped.find(t.Object->InstanceId());
        double last = it == _lastTapped.end() ? -1e9 : it->second;
        if (!best || static_cast<int>(t.Kind) < static_cast<int>(best->Kind) ||
            (t.Kind == best->Kind && last < bestTime)) {
            best = &t;
            bestTime = last;
        }
    }
    if (!best) return std::nullopt;
    return answer(*best, "in turn");
}

}  // namespace Voredude::QA
