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
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "level/scene/LevelSceneBuilder.h"

namespace engine {
class GameObject;
}
namespace Voredude::Gameplay::Scene {
class LevelScene;
}
namespace Voredude::Gameplay::Pets {
class Pet;
}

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

private:
    // The level's tappables: the look taken since BeginLook, else a fresh one.
    const std::vector<Gameplay::Scene::Tappable>& Look(Gameplay::Scene::LevelScene& level);

    std::vector<Gameplay::Scene::Tappable> _look;
    const Gameplay::Scene::LevelScene* _lookLevel = nullptr;
    bool _looking = false;
    bool _lookTaken = false;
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
