#pragma once
// What the test player taps next in a running level. It reads the shop the way a player reads
// the screen (what the courier carries, what a pet still needs, which station is free, who is
// waiting) and answers the screen point of the object a player would tap; the tap itself goes
// through the game's input like any other, and the game decides what it does.
//
// In order: a courier carrying a pet takes it to a free station of the service it wants now (or,
// all its services done, back to the reception); an idle courier fetches a waiting pet whose
// wanted service has a free station; otherwise the interactable clients and pets are tapped in
// turn (clients first, as the game's own ranking does). Each object is tapped at most once every
// few seconds, and nothing while every courier already has orders queued.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "level/scene/LevelSceneBuilder.h"

namespace engine {
class Behaviour;
class Collider2D;
class GameObject;
}  // namespace engine
namespace Voredude::Gameplay {
class IHasEquipments;
class IHasObject;
class IInteractable;
}  // namespace Voredude::Gameplay
namespace Voredude::Gameplay::Scene {
class LevelScene;
}
namespace Voredude::Gameplay::Pets {
class Pet;
}
namespace Voredude::Gameplay::Pets::Capital {
class PetAquarium;
}
namespace Voredude::Gameplay::Stations {
class GenericPetCushion;
class IServiceStation;
class PetServiceStation;
class UtilityLocker;
}  // namespace Voredude::Gameplay::Stations
namespace Voredude::Gameplay::Workers {
class Courier;
}
namespace Voredude::Gameplay::Workstations {
class GameplayTask;
class IWorkstation;
}  // namespace Voredude::Gameplay::Workstations

namespace Voredude::QA {

class LevelTapPlanner {
public:
    // The point to tap now, or none when nothing in the level wants a tap (or no level runs).
    std::optional<engine::Vector2> NextTap();
    // The same for a given level scene (the benchmarks and tests that build one themselves).
    std::optional<engine::Vector2> NextTap(Gameplay::Scene::LevelScene& level);
    // The in-game booster a player would use now, by its id: "back_to_station" while a pet is
    // escaped, "clean_station" while a service station is dirty, "pet_happy" while a pet waits
    // on its last patience level; none otherwise (or when no level runs).
    std::optional<std::string> WantedBooster();
    std::optional<std::string> WantedBooster(Gameplay::Scene::LevelScene& level);
    // What the last answer was for ("Pet Beagle_3", "Station Grooming_0").
    const std::string& LastReason() const { return _lastReason; }
    // Between these, the answers above share one look at the level's tappables (nothing in the
    // game may run in between); outside, each answer looks afresh.
    void BeginLook();
    void EndLook();
    // Drops what was found about the level's objects: the next look finds everything afresh, as
    // after a change of level.
    void ForgetObjects();

    LevelTapPlanner();
    ~LevelTapPlanner();
    LevelTapPlanner(const LevelTapPlanner&) = delete;
    LevelTapPlanner& operator=(const LevelTapPlanner&) = delete;

    // One object of the level as the planner knows it from look to look: what it is (its kind
    // and the components the planner asks about) is found once, when the object shows up; where
    // it stands on the screen, at most once a look and only when a decision needs it.
    struct Seen {
        Gameplay::Scene::TappableKind kind = Gameplay::Scene::TappableKind::Station;
        engine::GameObject* object = nullptr;
        uint64_t id = 0;
        // What the components were when they were looked at: their number, the last one (by
        // address and instance id: a new one may take a gone one's address), and those the
        // pointers below were found in.
        size_t components = 0;
        const engine::Behaviour* lastComponent = nullptr;
        uint64_t lastComponentId = 0;
        std::array<const engine::Behaviour*, 10> used{};
        size_t usedCount = 0;
        engine::Collider2D* collider = nullptr;
        Gameplay::IInteractable* interactable = nullptr;
        Gameplay::Pets::Pet* pet = nullptr;
        Gameplay::Stations::PetServiceStation* serviceStation = nullptr;
        Gameplay::Stations::IServiceStation* anyServiceStation = nullptr;
        Gameplay::Stations::GenericPetCushion* cushion = nullptr;
        Gameplay::Stations::UtilityLocker* locker = nullptr;
        Gameplay::Workstations::IWorkstation* workstation = nullptr;
        Gameplay::Workers::Courier* courier = nullptr;
        Gameplay::IHasEquipments* equipment = nullptr;
        // Of the current look.
        bool placed = false;
        engine::Vector2 screenPoint;
        bool onScreen = false;
    };

private:
    // What a pet's holder is, found once for as long as it (and its aquarium) lives: whether it
    // is someone's hands, and the aquarium it belongs to (none when it is in none).
    struct Holder {
        engine::Ref<engine::Behaviour> life;
        bool carrier = false;
        Gameplay::Pets::Capital::PetAquarium* aquarium = nullptr;
        engine::Ref<engine::Behaviour> aquariumLife;
    };

    // The level's objects: the look taken since BeginLook, else a fresh one.
    std::vector<Seen>& Look(Gameplay::Scene::LevelScene& level);
    engine::Vector2 ScreenPointOf(Seen& seen, const Gameplay::Scene::LevelScene& level) const;
    bool OnScreen(Seen& seen, const Gameplay::Scene::LevelScene& level) const;
    bool IsWaitingToBeFetched(Gameplay::Pets::Pet* pet, bool gloves, bool* needsGloves);
    // The holder's facts (null for a holder that is no behaviour: it is asked afresh each time).
    const Holder* HolderOf(Gameplay::IHasObject* holder);

    std::vector<Seen> _look;
    std::vector<std::pair<Gameplay::Scene::TappableKind, engine::GameObject*>> _objects;
    const Gameplay::Scene::LevelScene* _lookLevel = nullptr;
    bool _looking = false;
    bool _lookTaken = false;
    std::unordered_map<const Gameplay::IHasObject*, Holder> _holders;
    std::vector<Seen*> _couriers, _stations, _pets, _others;
    std::vector<Gameplay::Workstations::GameplayTask*> _tasks;
    std::string _lastReason;
    // When each object was last tapped (game time), by instance id: an address may be reused by
    // a later object, which must not inherit the wait (and would make runs differ).
    std::map<uint64_t, double> _lastTapped;
    // The station a just-tapped pet goes to: tapped next, so the courier that fetches the pet
    // has both orders queued, as a player taps pet then station.
    uint64_t _pendingStation = 0;
    // Since when (game time) a courier carries a pet that nothing can take, by the pet's object's
    // instance id.
    std::map<uint64_t, double> _carriedSince;
};

}  // namespace Voredude::QA
