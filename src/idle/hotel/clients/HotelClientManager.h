#pragma once
// The hotel's clients: brings one in when the arrival clock allows it (with a random new guest
// in its arms), ticks them, sends them away when a level begins, sends owners for their pets
// at check-out, and removes each client (and the pet it carries out) when it has left.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "idle/hotel/clients/ICheckOutPets.h"

namespace Voredude::Navigation {
class IGrounded;
}
namespace Voredude::Gameplay::Stations {
class IPetShopQueue;
}
namespace Voredude::SaveService {
class PetShopSaveData;
}
namespace Voredude::Idle::Hotel {
class HotelData;
class HotelSaveData;
}  // namespace Voredude::Idle::Hotel
namespace Voredude::Idle::Hotel::Pets {
class IHotelPetFactory;
}

namespace Voredude::Idle::Hotel::Clients {

class ClientSpawner;
class HotelClient;

class HotelClientManager : public engine::Behaviour, public ICheckOutPets {
public:
    // Scene data, set by the hotel's builder: how many client templates there are and how one
    // is made (an object with its movement, carrier, tap collider, view and HotelClient), the
    // desk's queue, the spawn point (also where leaving clients go) and the check-out point.
    using Instantiate = std::function<HotelClient*(int modelId, engine::Vector3 position)>;
    int _clientTemplatesCount = 1;
    Instantiate _instantiate;
    Gameplay::Stations::IPetShopQueue* _checkInQueue = nullptr;
    Navigation::IGrounded* _spawnPosition = nullptr;
    Navigation::IGrounded* _checkOutPosition = nullptr;

    HotelClientManager();
    ~HotelClientManager() override;

    void Setup(const std::string& activePetShopKey, HotelSaveData* saveData,
               SaveService::PetShopSaveData* petShopSaveData, Pets::IHotelPetFactory* petFactory,
               HotelData* hotelData);
    void Tick(float deltaTime, engine::DateTime utcNow);
    void SendAllClientsAway();
    void BeginCheckOut(const ClientIdentity& ownerIdentity, Pets::HotelPet* pet) override;
    void AnticipateFirstSpawn();
    void SpawnAllClients();
    void SetHotelUpgrade(HotelData* hotelData);
    void SetSpawnPaused(bool isPaused) { _isSpawnPaused = isPaused; }
    bool IsSpawnPaused() const { return _isSpawnPaused; }
    void Dispose();

    // The live clients, in creation order.
    const std::vector<HotelClient*>& Clients() const { return _clients; }

protected:
    void OnDestroy() override { Dispose(); }

private:
    void SpawnClientForCheckIn();
    // None (logged) when every id is taken: the arrival is refused.
    bool TryGenerateIdentity(ClientIdentity& identity) const;
    HotelClient* CreateClient(const ClientIdentity& identity);
    void HandleClientLeft(HotelClient* client);
    bool IsLive(const HotelClient* client) const;
    void Prune();

    std::vector<HotelClient*> _clients;
    std::vector<engine::Ref<engine::Object>> _lives;  // one per entry of _clients
    Pets::IHotelPetFactory* _petFactory = nullptr;
    HotelSaveData* _hotelSaveData = nullptr;
    std::unique_ptr<ClientSpawner> _spawner;
    bool _isSpawnPaused = false;
};

}  // namespace Voredude::Idle::Hotel::Clients
