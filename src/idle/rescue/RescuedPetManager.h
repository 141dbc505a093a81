#pragma once
// Keeps the loaded pet shop's rescued pet on the map (scene object "RescuedPetManager" of
// "Main", set up, ticked and disposed by IdleSystem): it is made when a shop loads whose rescue
// is complete (its completed levels − 1 reach the rescue level index) and when the rescue
// cutscene announces PetRescuedEvent; it is destroyed when another shop loads. It runs to hide
// when a level begins and comes back when the level's end screens are done. The manager stores
// the name the player types (cleaned: literal, trimmed, capped, no control characters) in the
// shop's progress and publishes every shop's pet name to the texts.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "idle/rescue/RescueCutscenesDataSet.h"

namespace Voredude {
class Waypoint;
}
namespace Voredude::Dialogues {
class RescuedPetNameSetEvent;
}
namespace Voredude::Gameplay::Events {
class LevelBeginEvent;
}
namespace Voredude::SaveService {
class PetShopSaveData;
}
namespace Voredude::Idle::Events {
class PetShopLoadedEvent;
class PetRescuedEvent;
}  // namespace Voredude::Idle::Events
namespace Voredude::Idle::PetShop {
class PetShopData;
class PetShopDataSet;
}  // namespace Voredude::Idle::PetShop

namespace Voredude::Idle::Rescue {

class PetNameConstantProvider;
class RescuedPet;

class RescuedPetManager : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "RescuedPetManager";
    using Instantiate = std::function<RescuedPet*(const RescuedPetTemplate&, engine::Vector3 position,
                                                  engine::GameObject& parent)>;

    RescuedPetManager();
    ~RescuedPetManager() override;

    // Designer field, set by the scene's builder: makes a pet (with its movement and its look).
    Instantiate _instantiate;

    void Setup(std::shared_ptr<const PetShop::PetShopDataSet> petShopDataSet);
    void Tick(float deltaTime);
    // The level's end screens are done.
    void HandleLevelEnded();
    void Dispose();

    RescuedPet* Pet() const { return _pet; }
    PetNameConstantProvider* NameProvider() const { return _petNameConstantProvider.get(); }

protected:
    void OnDestroy() override;

private:
    void HandlePetShopLoaded(Events::PetShopLoadedEvent* e);
    void HandleLevelBegin(Gameplay::Events::LevelBeginEvent* e);
    void HandlePetRescued(Events::PetRescuedEvent* e);
    void HandlePetNameSet(Dialogues::RescuedPetNameSetEvent* e);
    void Spawn();
    void DestroyPet();

    std::unique_ptr<PetNameConstantProvider> _petNameConstantProvider;
    SaveService::PetShopSaveData* _petShopSaveData = nullptr;
    Waypoint* _spawnPoint = nullptr;
    RescuedPet* _pet = nullptr;
    bool _listening = false;
    std::string _petShopKey;
    const PetShop::PetShopData* _petShop = nullptr;
};

}  // namespace Voredude::Idle::Rescue
