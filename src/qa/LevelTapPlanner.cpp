#include "qa/LevelTapPlanner.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics2d/Collider2D.h"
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

// A station that gives the service and has room for the pet now.
bool CanTake(const LevelTapPlanner::Seen& station, Gameplay::Pets::Pet* pet,
             const Gameplay::ServiceType* service) {
    auto* serviceStation = station.serviceStation;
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
bool WearsGloves(const LevelTapPlanner::Seen* courier) {
    auto* wearer = courier->equipment;
    return wearer && wearer->GetEquipmentComponent().HasEquipment<Gameplay::ReptileGloves>();
}

// The food item in someone's hands, or null. A pet is never an item, so only what is not a pet
// is looked at more closely.
Gameplay::Item* AsItem(Gameplay::ICarriableObject* carried) {
    if (!carried || carried->AsPet()) return nullptr;
    return dynamic_cast<Gameplay::Item*>(carried);
}

// Whether the courier stands idle. No state derives from Idle, so its exact class tells.
bool IsIdle(const Gameplay::Workers::Courier* courier) {
    auto* state = courier->CurrentState();
    return state && typeid(*state) == typeid(Gameplay::Workers::Idle);
}

}  // namespace

LevelTapPlanner::LevelTapPlanner() = default;
LevelTapPlanner::~LevelTapPlanner() = default;

void LevelTapPlanner::BeginLook() {
    _looking = true;
    _lookTaken = false;
}

void LevelTapPlanner::EndLook() {
    _looking = false;
    _lookTaken = false;
}

void LevelTapPlanner::ForgetObjects() {
    _look.clear();
    _lookLevel = nullptr;
    _lookTaken = false;
    _holders.clear();
}

namespace {

// Whether the object's components are those its record was filled from: none added, none gone,
// none about to go.
bool SameComponents(const LevelTapPlanner::Seen& seen) {
    const auto& components = seen.object->Components();
    if (components.size() != seen.components ||
        (components.empty() ? nullptr : components.back().get()) != seen.lastComponent ||
        (components.empty() ? 0 : components.back()->InstanceId()) != seen.lastComponentId)
        return false;
    // With none added or taken out, the first live component of a class stays the one found
    // until it goes itself: one that went before it was not of that class.
    for (size_t i = 0; i < seen.usedCount; ++i)
        if (seen.used[i]->IsDestroyed()) return false;
    return true;
}

// The first live component of the object that is a T (what GameObject::GetComponent gives),
// remembering the component it found.
template <typename T>
void Find(LevelTapPlanner::Seen& seen, T*& into) {
    into = nullptr;
    for (const auto& component : seen.object->Components()) {
        if (component->IsDestroyed()) continue;
        if (auto* found = component->template As<T>()) {
            into = found;
            const auto* used = seen.used.begin();
            if (std::find(used, used + seen.usedCount, component.get()) == used + seen.usedCount)
                seen.used[seen.usedCount++] = component.get();
            return;
        }
    }
}

// What the planner asks about an object, found by the engine's per-class look-up.
void FindComponents(LevelTapPlanner::Seen& seen) {
    const auto& components = seen.object->Components();
    seen.components = components.size();
    seen.lastComponent = components.empty() ? nullptr : components.back().get();
    seen.lastComponentId = components.empty() ? 0 : components.back()->InstanceId();
    seen.usedCount = 0;
    Find(seen, seen.collider);
    Find(seen, seen.interactable);
    Find(seen, seen.pet);
    Find(seen, seen.serviceStation);
    Find(seen, seen.anyServiceStation);
    Find(seen, seen.cushion);
    Find(seen, seen.locker);
    Find(seen, seen.workstation);
    Find(seen, seen.courier);
    Find(seen, seen.equipment);
}

}  // namespace

std::vector<LevelTapPlanner::Seen>& LevelTapPlanner::Look(Gameplay::Scene::LevelScene& level) {
    if (_looking && _lookTaken && _lookLevel == &level) return _look;
    _lookTaken = _looking;
    level.TappableObjects(_objects);
    // Most looks find the objects of the last one: only where they stand is new.
    bool same = _lookLevel == &level && _objects.size() == _look.size();
    for (size_t i = 0; same && i < _objects.size(); ++i)
        same = _objects[i].first == _look[i].kind && _objects[i].second == _look[i].object &&
               _objects[i].second->InstanceId() == _look[i].id;
    _lookLevel = &level;
    if (!same) {
        // Objects seen before keep what was found about them (an address may be reused by a
        // later object, so they are known by instance id).
        std::unordered_map<uint64_t, Seen> before;
        for (auto& seen : _look) before.emplace(seen.id, seen);
        _look.clear();
        _look.reserve(_objects.size());
        for (auto [kind, object] : _objects) {
            if (auto it = before.find(object->InstanceId());
                it != before.end() && it->second.object == object && it->second.kind == kind) {
                _look.push_back(it->second);
                continue;
            }
            Seen seen;
            seen.kind = kind;
            seen.object = object;
            seen.id = object->InstanceId();
            FindComponents(seen);
            _look.push_back(seen);
        }
        // Holders that are gone are forgotten with the objects.
        std::erase_if(_holders, [](const auto& entry) { return !entry.second.life.IsAlive(); });
    }
    for (auto& seen : _look) {
        seen.placed = false;
        if (!SameComponents(seen)) FindComponents(seen);
    }
    return _look;
}

engine::Vector2 LevelTapPlanner::ScreenPointOf(Seen& seen, const Gameplay::Scene::LevelScene& level) const {
    if (!seen.placed) {
        seen.screenPoint = level.ScreenPoint(*seen.object, seen.collider);
        seen.onScreen = Gameplay::Scene::IsOnDesignScreen(seen.screenPoint);
        seen.placed = true;
    }
    return seen.screenPoint;
}

bool LevelTapPlanner::OnScreen(Seen& seen, const Gameplay::Scene::LevelScene& level) const {
    ScreenPointOf(seen, level);
    return seen.onScreen;
}

const LevelTapPlanner::Holder* LevelTapPlanner::HolderOf(Gameplay::IHasObject* holder) {
    if (!holder) return nullptr;
    // A live holder keeps its address, so what was found about it holds while it lives.
    if (auto it = _holders.find(holder); it != _holders.end() && it->second.life.IsAlive() &&
                                         (!it->second.aquarium || it->second.aquariumLife.IsAlive()))
        return &it->second;
    auto* behaviour = dynamic_cast<engine::Behaviour*>(holder);
    if (!behaviour) return nullptr;
    Holder facts;
    facts.life = engine::Ref<engine::Behaviour>(behaviour);
    facts.carrier = dynamic_cast<Gameplay::IObjectCarrier*>(holder) != nullptr;
    // An aquarium's slots stay below it for as long as they live.
    for (const engine::GameObject* at = &behaviour->GetGameObject(); at; at = at->Parent())
        if (auto* aquarium = at->GetComponent<Gameplay::Pets::Capital::PetAquarium>()) {
            facts.aquarium = aquarium;
            facts.aquariumLife = engine::Ref<engine::Behaviour>(aquarium);
            break;
        }
    auto [it, added] = _holders.insert_or_assign(holder, facts);
    (void)added;
    return &it->second;
}

// A pet that lies in a container (not a carrier's hands) and that a courier may take now; a
// reptile only when a courier wears the gloves. `needsGloves` tells a reptile that waits for them.
bool LevelTapPlanner::IsWaitingToBeFetched(Gameplay::Pets::Pet* pet, bool gloves, bool* needsGloves) {
    if (!pet || !pet->IsInContainer()) return false;
    auto* container = pet->Container();
    const Holder* holder = HolderOf(container);
    const bool carrier =
        holder ? holder->carrier : dynamic_cast<Gameplay::IObjectCarrier*>(container) != nullptr;
    if (carrier) return false;
    // A pet in an aquarium its owner still holds (in the line at the desk) is not in the shop
    // yet: a tap on it lands on whatever stands there.
    if (holder && holder->aquarium) {
        auto* aquariumHolder = holder->aquarium->Container();
        const Holder* held = HolderOf(aquariumHolder);
        if (held ? held->carrier : dynamic_cast<Gameplay::IObjectCarrier*>(aquariumHolder) != nullptr)
            return false;
    }
    std::string blocked;
    if (pet->CanBePickedUp(nullptr, blocked)) return true;
    if (blocked != "WithoutGloves") return false;
    if (needsGloves && !gloves) *needsGloves = true;
    return gloves;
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
    for (const auto& seen : Look(level)) {
        if (auto* pet = seen.pet) {
            // No effect derives from Escaped: its exact class tells.
            if (pet->StatusEffects().HasEffect(typeid(Gameplay::StatusEffects::Escaped)))
                return std::string("back_to_station");
            auto* patience = pet->Patience();
            if (patience && patience->IsPatienceAtLastLevel() && !patience->IsPatienceAtFirstLevel())
                impatient = true;
        }
        if (auto* station = seen.serviceStation) {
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
    auto& all = Look(level);
    // The lists below are the planner's own, kept from call to call so that a call allocates
    // nothing.
    auto& couriers = _couriers;
    auto& stations = _stations;
    auto& pets = _pets;
    auto& others = _others;
    couriers.clear();
    stations.clear();
    pets.clear();
    others.clear();
    for (auto& seen : all)
        if (seen.kind == TappableKind::Worker && seen.courier) couriers.push_back(&seen);
    // A pet no courier carries any more starts afresh.
    std::erase_if(_carriedSince, [&couriers](const auto& entry) {
        for (auto* courier : couriers)
            if (auto* carried = courier->courier->CarriedObject();
                carried && carried->AsPet() && carried->AsPet()->GetGameObject().InstanceId() == entry.first)
                return false;
        return true;
    });
    const bool gloves = std::any_of(couriers.begin(), couriers.end(), WearsGloves);
    bool reptileWaitsForGloves = false;
    for (auto& seen : all) {
        if (seen.kind == TappableKind::Worker) continue;
        // A pet resting in a container is not itself a target: a tap on it lands on the
        // container that holds it, which sends a courier to fetch it. A pet in someone's arms
        // (a courier's, or its owner's on the way out) is nobody's to fetch. (Where it stands on
        // the screen is asked last: it is the dearest question.)
        if (seen.kind == TappableKind::Pet) {
            bool needsGloves = false;
            const bool waiting = IsWaitingToBeFetched(seen.pet, gloves, &needsGloves);
            if ((waiting || needsGloves) && OnScreen(seen, level)) {
                if (waiting) pets.push_back(&seen);
                if (needsGloves) reptileWaitsForGloves = true;
            }
        }
        // Only what lies on the screen can be tapped; whether it does is asked where an object
        // is about to be chosen, as the last question (the dearest), by `shown`.
        if (!seen.interactable || !seen.interactable->IsInteractable()) continue;
        if (seen.kind == TappableKind::Station) stations.push_back(&seen);
        // Stations are tapped only to bring them a carried pet: a tap on an idle station would
        // only send a worker away from where it is needed.
        if (seen.kind != TappableKind::Station) others.push_back(&seen);
    }
    auto answer = [&](Seen& seen, const char* why,
                      std::optional<engine::Vector2> at = std::nullopt) -> std::optional<engine::Vector2> {
        _lastTapped[seen.id] = now;
        _lastReason = std::string(KindName(seen.kind)) + " " + seen.object->Name() + " (" + why + ")";
        return at ? *at : ScreenPointOf(seen, level);
    };
    auto shown = [&](Seen& seen) { return OnScreen(seen, level); };
    auto rested = [&](const Seen& seen) {
        auto it = _lastTapped.find(seen.id);
        return it == _lastTapped.end() || now - it->second >= kSecondsBeforeTappingAgain;
    };

    if (_pendingStation) {
        const uint64_t pending = _pendingStation;
        _pendingStation = 0;
        for (auto* station : stations)
            if (station->id == pending && shown(*station)) return answer(*station, "takes the fetched pet");
    }
    Seen* playPen = nullptr;
    for (auto* station : stations)
        if (station->object->Name() == "PlayPen" && shown(*station)) playPen = station;
    for (auto* courierSeen : couriers) {
        auto* courier = courierSeen->courier;
        const int orders = courier->Orders().Count();
        auto* carried = courier->CarriedObject();
        if (auto* item = AsItem(carried); item && orders == 0) {
            // Food in the courier's hands goes to the pet that wishes for it.
            for (auto* seen : pets)
                if (rested(*seen) && seen->pet && seen->pet->WantsItem(item))
                    return answer(*seen, "wishes for the food");
            continue;
        }
        auto* pet = carried ? carried->AsPet() : nullptr;
        if (!pet || orders > 0) continue;
        if (auto* service = WantedService(pet)) {
            for (auto* station : stations)
                if (rested(*station) && CanTake(*station, pet, service) && shown(*station))
                    return answer(*station, "takes the carried pet");
            // No station has room for it (a served pet may be what holds the station up): it
            // waits on a cushion, so the courier's hands are free to fetch the served pet. The
            // slots, not the cushion, take the tap.
            for (auto& seen : all) {
                auto* cushion = seen.cushion;
                if (!cushion || !cushion->SlotGroup() || !rested(seen) || !OnScreen(seen, level)) continue;
                for (auto* slot : cushion->SlotGroup()->ActiveSlots()) {
                    std::string blocked;
                    if (!slot || !slot->IsInteractable() || !slot->CanStore(pet, blocked)) continue;
                    return answer(seen, "rests the carried pet", level.ScreenPoint(slot->GetGameObject()));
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
    const bool couriersIdle = std::all_of(couriers.begin(), couriers.end(), [](auto* seen) {
        auto* courier = seen->courier;
        return courier->Orders().Count() == 0 && !courier->CarriedObject() && IsIdle(courier);
    });
    if (!couriersIdle) return std::nullopt;
    // A station with work a worker can start now: a service, a cleaning, a check-in or out.
    auto& tasks = _tasks;
    for (auto* station : stations) {
        if (!rested(*station)) continue;
        // What the station offers a worker, as the game reads it when the tap lands: a station
        // carries several task providers (its service, its cleaning), so asking one of them
        // would miss a pet waiting for its service.
        auto* workstation = station->workstation;
        if (!workstation || !shown(*station)) continue;
        tasks.clear();
        workstation->GetAvailableTasks(tasks);
        for (auto* task : tasks)
            if (task && !task->InProgress()) return answer(*station, "has work to start");
    }
    // A waiting pet wishes for food and no courier carries any: a courier takes it from the
    // dispenser whose service the wish is (a wish runs on a patience of its own, so it goes first).
    const bool carriesFood = std::any_of(couriers.begin(), couriers.end(), [](auto* seen) {
        return AsItem(seen->courier->CarriedObject()) != nullptr;
    });
    if (!carriesFood) {
        for (auto* seen : pets) {
            auto* service = WantedService(seen->pet);
            if (!service) continue;
            for (auto* station : stations) {
                auto* dispenser = station->anyServiceStation;
                if (!dispenser || dispenser->ServiceType() != service || !rested(*station) ||
                    station->serviceStation || !shown(*station))
                    continue;
                return answer(*station, "gives the wished food");
            }
        }
    }
    // A reptile waits and no courier wears the gloves: a courier fetches them from the locker.
    if (reptileWaitsForGloves) {
        for (auto* station : stations)
            if (rested(*station) && station->locker && shown(*station))
                return answer(*station, "hands out the reptile gloves");
    }
    // A served pet still at a station goes to the play pen, where its owner collects it.
    for (auto* seen : pets) {
        if (!rested(*seen) || !playPen) continue;
        auto* pet = seen->pet;
        if (!pet || pet->NeedsAnyServices() || IsHeldBy(pet, playPen->object)) continue;
        _pendingStation = playPen->id;
        // The tap goes to the station that holds the pet: the pet's own point may lie over
        // something else (a bird hovers above its station, over the cushions).
        for (auto* station : stations)
            if (IsHeldBy(pet, station->object) && shown(*station)) {
                _lastTapped[seen->id] = now;
                return answer(*station, "holds a served pet");
            }
        return answer(*seen, "is served");
    }
    // A waiting pet whose wanted service has room somewhere.
    for (auto* seen : pets) {
        if (!rested(*seen)) continue;
        auto* pet = seen->pet;
        auto* service = WantedService(pet);
        if (!pet || !service || !pet->IsInContainer()) continue;
        for (auto* station : stations) {
            if (!CanTake(*station, pet, service) || !shown(*station)) continue;
            _pendingStation = station->id;
            return answer(*seen, "waits for a free station");
        }
    }
    // The clients and pets in turn, clients first, the longest untapped first.
    std::stable_sort(others.begin(), others.end(), [](const Seen* a, const Seen* b) {
        return static_cast<int>(a->kind) < static_cast<int>(b->kind);
    });
    Seen* best = nullptr;
    double bestTime = 0;
    for (auto* seen : others) {
        if (!rested(*seen) || !shown(*seen)) continue;
        auto it = _lastTapped.find(seen->id);
        double last = it == _lastTapped.end() ? -1e9 : it->second;
        if (!best || static_cast<int>(seen->kind) < static_cast<int>(best->kind) ||
            (seen->kind == best->kind && last < bestTime)) {
            best = seen;
            bestTime = last;
        }
    }
    if (!best) return std::nullopt;
    return answer(*best, "in turn");
}

}  // namespace Voredude::QA
