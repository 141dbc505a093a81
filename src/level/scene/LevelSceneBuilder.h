#pragma once
// Builds the level scene of one pet shop from its bundle: the floors, waypoints and elevator of
// its navigation, the reception with its queue, drop-off points, pet-container storage and play
// pen, the stations, the workers, the exits and escape points, the camera framing, colliders for
// taps, the views, and the level's managers handed to a GameplaySystem that begins a level when
// a LevelBeginEvent arrives. Placement format: docs/content.md; the scene: docs/level-scene.md.
//
// The scene owns everything it builds; TearDown (or the destructor) destroys its objects,
// leaves the event bus and the service registry as it found them, and stops what it started.
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "level/rules/events/LevelEvents.h"

namespace engine {
class Scene;
class GameObject;
class Camera;
class Collider2D;
}  // namespace engine

namespace Voredude::Gameplay {
class GameplaySystem;
}
namespace Voredude::Tutorials {
class GameplayTutorialData;
}
namespace Voredude::Boosters {
class PreGameBooster;
}

namespace Voredude::Gameplay::Scene {

// A shop that cannot be built: its bundle, a data asset or a placement is missing or wrong.
// The text names the shop and what was wrong.
class LevelSceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The kinds of things a player taps in a level.
enum class TappableKind { Client, Pet, Station, Worker };

// One thing on screen a player may tap, as of the moment it was listed.
struct Tappable {
    TappableKind Kind = TappableKind::Station;
    engine::GameObject* Object = nullptr;  // owned by the scene; valid until the next frame ends
    std::string Name;                      // the object's name ("Grooming_0", "Courier_1", ...)
    engine::Vector2 ScreenPoint;           // design pixels, origin bottom-left (the tap point)
    bool OnScreen = false;                 // whether the point lies inside the design screen
};

// Whether a design-screen point lies inside the design screen (a tappable's OnScreen).
bool IsOnDesignScreen(engine::Vector2 point);

class LevelSceneState;

// A built level scene of one pet shop.
class LevelScene {
public:
    ~LevelScene();
    LevelScene(const LevelScene&) = delete;
    LevelScene& operator=(const LevelScene&) = delete;

    const std::string& PetShopKey() const;
    int ShopId() const;
    engine::Scene& EngineScene() const;
    // The level controller; none after TearDown.
    GameplaySystem* System() const;
    // The scene's orthographic camera (the main camera while the scene stands); none after
    // TearDown.
    engine::Camera* Camera() const;

    // Begins the level of that index (0-based) from the shop's level records (remote values
    // where valid over the local defaults), as the progression does: a LevelBeginEvent on the
    // event bus, with the level's tutorial (none: the level has none). The outcome says what
    // became of it: failed at once (logged) when there is no event bus, the level cannot be
    // built or no level controller takes it up; otherwise begun once the level runs, or failed
    // when the controller refused it or a step of its begin threw. The pre-game boosters chosen
    // for the level are used when its begin ends.
    std::shared_ptr<const Events::LevelBeginOutcome> BeginLevel(
        int levelIndex, Tutorials::GameplayTutorialData* tutorial = nullptr,
        std::vector<Boosters::PreGameBooster*> selectedPreGameBoosters = {});
    // The number of level records of the shop.
    int LevelCount() const;

    // The design-screen point (origin bottom-left, y up) of an object, by the scene's camera;
    // where a tap on it lands when it has a collider.
    engine::Vector2 ScreenPoint(const engine::GameObject& object) const;
    // The same with the object's collider already found (null: the object has none).
    engine::Vector2 ScreenPoint(const engine::GameObject& object, const engine::Collider2D* collider) const;

    // What a player could tap now: live clients, pets, stations (the reception and play pen
    // included) and workers, each with its screen point.
    std::vector<Tappable> Tappables() const;
    std::vector<Tappable> Tappables(TappableKind kind) const;
    // The objects Tappables lists, in its order, without their names and screen points: cheap
    // enough for a reader that looks every frame and keeps what it found out about each object.
    void TappableObjects(std::vector<std::pair<TappableKind, engine::GameObject*>>& out) const;

    // Destroys every object the scene built, removes its services and listeners and stops its
    // tasks. Safe to call twice. Objects go at the end of the current frame, like any destroy;
    // counts are back at their start values once a frame has run.
    void TearDown();
    bool IsTornDown() const;

private:
    friend class LevelSceneBuilder;
    explicit LevelScene(std::unique_ptr<LevelSceneState> state);
    std::unique_ptr<LevelSceneState> _state;
};

class LevelSceneBuilder {
public:
    // Builds the shop's level scene (e.g. "pet_shop_001") into `scene`. The shop's bundle, the
    // core bundles ("workstations", "pet-breeds", "pet-prefabs", "workers", "clients") and the
    // game services (event bus, save, remote configuration, input) are taken from where the
    // game keeps them; what is missing of the services is left out, as everywhere in the level.
    // Throws LevelSceneError naming the shop and the fault; nothing is left in `scene` then.
    static std::unique_ptr<LevelScene> Build(const std::string& petShopKey, engine::Scene& scene);
};

}  // namespace Voredude::Gameplay::Scene
