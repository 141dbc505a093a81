#pragma once
// The wear of a station. `CleanableView` shows how dirty a pet service station is: the dirt
// object, up to three dirty levels, and extra dirt only on upgraded stations. `RefillableView`
// shows how empty a shop shelf is: each shelf steps through its pictures as items are bought,
// and the empty-shelf object shows when the shop must be restocked (for a shop, "dirty" is
// "empty"). Both listen while their object is enabled; nothing changes until the first
// notification. `Bind(station)` is each one's set-up (it waits for the station's own set-up).
#include <vector>

#include "engine/core/Signal.h"
#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine
namespace Voredude::Gameplay::Stations {
class PetServiceStation;
class ShopStation;
}  // namespace Voredude::Gameplay::Stations
namespace Voredude::Gameplay::Workstations {
class ICleanable;
}

namespace Voredude::Gameplay::Workstations::View {

struct AddonDirt {
    engine::GameObject* AddonDirtSprite = nullptr;
    // The lowest station level that shows it.
    int AddonLevel = 0;
    void SetActive(bool active) const;
};

class CleanableView : public engine::Behaviour {
public:
    // Designer fields.
    ICleanable* _cleanable = nullptr;
    engine::GameObject* _dirtView = nullptr;
    Stations::PetServiceStation* _petServiceStation = nullptr;
    std::vector<engine::GameObject*> _dirtyLevels;
    std::vector<AddonDirt> _addonDirt;

    // Takes the station and its cleanable part once the station is set up.
    void Bind(Stations::PetServiceStation* station);

    // A tutorial shows the station fully dirty.
    void ForceMaxDirtyLevel();
    void EvaluateDirtyLevel(bool isDirty, int uses);
    void EnableDirtyLevels(int level);
    void DisableDirtyLevels();
    int CurrentDirtyLevel() const { return _currentDirtyLevel; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void HandleDirtyChanged(bool isDirty);
    int StationLevel() const;

    int _currentDirtyLevel = 0;
    engine::Ref<engine::Object> _stationLife;
    engine::ScopedConnection _dirtyChanged;
    engine::ScopedConnection _stationSetup;
};

struct ReffilableSprites {
    engine::SpriteRenderer* Renderer = nullptr;
    // Index = items bought; the last picture is the empty shelf.
    std::vector<engine::SpritePtr> Sprites;
    void SetSprite(int index);
    // The picture shown last (-1 before the first).
    int CurrentIndex = -1;
};

class RefillableView : public engine::Behaviour {
public:
    // Designer fields.
    ICleanable* _cleanable = nullptr;
    Stations::ShopStation* _shopStation = nullptr;
    engine::GameObject* _dirtView = nullptr;
    std::vector<ReffilableSprites> _refillableSprites;

    // Takes the shop and its cleanable part once the shop is set up.
    void Bind(Stations::ShopStation* shop);

    void UpdateStock();
    void EnableDirtyLevels(int level);
    void DisableDirtyLevels();
    // Items sold since the last restock.
    int PurchasedItems() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();

    engine::Ref<engine::Object> _stationLife;
    engine::ScopedConnection _dirtyChanged;
    engine::ScopedConnection _stockChanged;
    engine::ScopedConnection _stationSetup;
};

}  // namespace Voredude::Gameplay::Workstations::View
