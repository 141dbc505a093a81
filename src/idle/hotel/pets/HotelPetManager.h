#pragma once
// The hotel's guests: created for the running stays when the hotel is set up and as random new
// guests when a client arrives, ticked every frame, sent into hiding while a level is played
// and destroyed when their owner has taken them out of the scene.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "idle/hotel/pets/IHotelPetFactory.h"
#include "idle/hotel/save/CheckInData.h"

namespace Voredude::Navigation {
class IGrounded;
}
namespace Voredude::Gameplay::Pets {
class IPetAppearanceFactory;
class PetBreed;
}  // namespace Voredude::Gameplay::Pets

namespace Voredude::Idle::Hotel {
class HotelSaveData;
}

namespace Voredude::Idle::Hotel::Pets {

class HotelPet;

class HotelPetManager : public engine::Behaviour, public IHotelPetFactory {
public:
    // Scene data, set by the hotel's builder: the guests' templates (by breed name), how one is
    // made (an object with its movement, tap collider, view and HotelPet), the waypoints and the
    // hiding spots.
    using Instantiate = std::function<HotelPet*(Gameplay::Pets::PetBreed& breed, engine::Vector3 position)>;
    std::vector<std::string> _availablePetTemplates;
    Instantiate _instantiate;
    std::vector<Navigation::IGrounded*> _waypointReferences;
    std::vector<Navigation::IGrounded*> _hidingSpotReferences;

    void Setup(const std::string& activePetShopKey, HotelSaveData* saveData,
               Gameplay::Pets::IPetAppearanceFactory* appearanceFactory);
    void Tick(float deltaTime);
    HotelPet* CreateRandomPet() override;
    void DestroyPet(HotelPet* pet) override;
    void SendAllPetsIntoHiding();
    void StopHiding();
    void Dispose();

    // The live guests, in creation order.
    const std::vector<HotelPet*>& Pets() {
        Prune();
        return _pets;
    }

protected:
    void OnDestroy() override { Dispose(); }

private:
    // None (logged) when no template has the breed or the hotel has no waypoint to stand at.
    HotelPet* CreatePet(const PetIdentity& identity, engine::Vector3 position);
    Gameplay::Pets::PetBreed* TemplateOf(const std::string& breed) const;

    std::vector<Navigation::IGrounded*> _waypoints;
    std::vector<Navigation::IGrounded*> _hidingSpots;
    bool IsLive(const HotelPet* pet) const;
    // Drops the guests whose objects are gone (their scene went away).
    void Prune();

    std::vector<HotelPet*> _pets;
    std::vector<engine::Ref<engine::Object>> _lives;  // one per entry of _pets
    HotelSaveData* _saveData = nullptr;
    std::string _activePetShop;
    Gameplay::Pets::IPetAppearanceFactory* _appearanceFactory = nullptr;
};

}  // namespace Voredude::Idle::Hotel::Pets
