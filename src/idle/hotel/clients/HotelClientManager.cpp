/*
 * Owns the list of live clients and carries each from creation to removal. The spawner's callback
 * creates a pet and a client and sends the client to the desk; a check-out reuses or creates the
 * owner; a client's OnLeft signal ends in its removal. `_clients` and `_lives` are parallel lists,
 * so each insertion or erasure must touch both at the same index. Setup comes before the first
 * arrival, as it supplies the pet factory and the spawner.
 */
#include "idle/hotel/clients/HotelClientManager.h"

#include <cstdint>

#include "core/navigation/IGrounded.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "idle/hotel/clients/ClientSpawner.h"
#include "idle/hotel/clients/HotelClient.h"
#include "idle/hotel/pets/HotelPet.h"
#include "idle/hotel/pets/IHotelPetFactory.h"
#include "idle/hotel/save/HotelSaveData.h"
#include "level/carrying/Carrier.h"

namespace Voredude::Idle::Hotel::Clients {

namespace {
// Bounds the search so that it ends even with no free id. With a single id of 255 free, this many
// draws would still hit it about 39 times on average.
constexpr int kMaxIdentityDraws = 9999;
constexpr int kIdCount = 255;  // ids 0 to 254
}  // namespace

HotelClientManager::HotelClientManager() = default;
HotelClientManager::~HotelClientManager() = default;

void HotelClientManager::Setup(const std::string& activePetShopKey, HotelSaveData* saveData,
                               SaveService::PetShopSaveData* petShopSaveData,
                               Pets::IHotelPetFactory* petFactory, HotelData* hotelData) {
    _hotelSaveData = saveData;
    _petFactory = petFactory;
    _spawner = std::make_unique<ClientSpawner>(
        activePetShopKey, saveData, petShopSaveData, [this] { SpawnClientForCheckIn(); }, hotelData);
}

void HotelClientManager::Prune() {
    // Goes backwards so that an erasure shifts only entries already visited.
    for (size_t i = _clients.size(); i-- > 0;) {
        if (_lives[i].IsAlive()) continue;
        _clients.erase(_clients.begin() + static_cast<std::ptrdiff_t>(i));
        _lives.erase(_lives.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Compares the pointer and asks the matching reference, without touching the client itself, which
// may already be destroyed.
bool HotelClientManager::IsLive(const HotelClient* client) const {
    for (size_t i = 0; i < _clients.size(); ++i)
        if (_clients[i] == client) return _lives[i].IsAlive();
    return false;
}

void HotelClientManager::Tick(float deltaTime, engine::DateTime utcNow) {
    Prune();
    // A client's tick can report that it has left, which erases it from `_clients`; the loop
    // therefore walks a copy and checks each client again before its turn.
    const auto clients = _clients;
    for (auto* client : clients)
        if (IsLive(client)) client->Tick(deltaTime);
    // Counted after the ticks, so a place given up this frame is free at once. A pause stops
    // arrivals only; clients already here keep moving.
    if (_spawner && !_isSpawnPaused) _spawner->Tick(static_cast<int>(_clients.size()), utcNow);
}

bool HotelClientManager::TryGenerateIdentity(ClientIdentity& identity) const {
    auto& random = engine::Random::Default();
    for (int draw = 0; draw < kMaxIdentityDraws; ++draw) {
        const int id = random.Range(0, kIdCount);
        // Guests' owners count as well as live clients, since an owner is found again by identity
        // at check-out.
        bool used = _hotelSaveData && _hotelSaveData->HasClientWithId(static_cast<uint8_t>(id));
        for (size_t i = 0; i < _clients.size() && !used; ++i)
            used = _lives[i].IsAlive() && _clients[i]->Identity().Id == id;
        if (used) continue;
        identity.Id = static_cast<uint8_t>(id);
        // At least one template is assumed, which keeps the range from being empty.
        identity.ModelId = random.Range(0, std::max(1, _clientTemplatesCount));
        identity.AppearanceSeed = static_cast<int32_t>(static_cast<uint32_t>(random.NextUInt64()));
        return true;
    }
    // Two clients with one id would share one notification and one owner: no arrival.
    engine::Log::Error("Sanity break for client id generation");
    return false;
}

HotelClient* HotelClientManager::CreateClient(const ClientIdentity& identity) {
    if (!_instantiate) return nullptr;
    const engine::Vector3 at =
        _spawnPosition ? _spawnPosition->GetPositionInSurface().Position : engine::Vector3{};
    HotelClient* client = _instantiate(identity.ModelId, at);
    if (!client) return nullptr;
    // The spawn point doubles as the place the client walks to when it leaves.
    client->Setup(identity, _spawnPosition);
    client->OnLeft.Connect([this](HotelClient* left) { HandleClientLeft(left); });
    _clients.push_back(client);
    _lives.emplace_back(static_cast<engine::Object*>(client));
    return client;
}

void HotelClientManager::SpawnClientForCheckIn() {
    ClientIdentity identity;
    if (!TryGenerateIdentity(identity)) return;
    Pets::HotelPet* pet = _petFactory ? _petFactory->CreateRandomPet() : nullptr;
    if (!pet) return;  // logged by the factory; the next frame tries again
    HotelClient* client = CreateClient(identity);
    if (!client) {
        // Nobody else holds the new pet yet, so it is removed here when no client could be made to
        // carry it.
        _petFactory->DestroyPet(pet);
        return;
    }
    client->MoveToCheckIn(pet, _checkInQueue);
}

void HotelClientManager::BeginCheckOut(const ClientIdentity& ownerIdentity, Pets::HotelPet* pet) {
    Prune();
    HotelClient* owner = nullptr;
    // The owner may still be in the scene, for example walking off after check-in. Turning that
    // client round avoids two people with one identity.
    for (auto* client : _clients) {
        if (client->Identity() == ownerIdentity) {
            owner = client;
            break;
        }
    }
    if (!owner) owner = CreateClient(ownerIdentity);
    if (!owner) {
        engine::Log::Error("[Hotel] No owner could be sent for " +
                           (pet ? pet->Identity().ToString() : "a pet"));
        return;
    }
    owner->CheckOut(pet, _checkOutPosition);
}

void HotelClientManager::HandleClientLeft(HotelClient* client) {
    // A client no longer listed is ignored, so a repeated report removes nothing twice.
    if (!IsLive(client)) return;
    for (size_t i = _clients.size(); i-- > 0;) {
        if (_clients[i] != client) continue;
        _clients.erase(_clients.begin() + static_cast<std::ptrdiff_t>(i));
        _lives.erase(_lives.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (client->IsCarryingPet() && _petFactory) {
        auto* pet = client->Pet();
        // The carrier gives up the pet before it is destroyed, so that it is not left holding a
        // dead object. This covers both a fetched pet and a new one whose client was sent away
        // before check-in.
        if (auto* carrier = client->Carrier()) carrier->Remove(pet);
        _petFactory->DestroyPet(pet);
    }
    client->OnLeft.Clear();
    engine::GameObject::Destroy(&client->GetGameObject());
}

void HotelClientManager::SendAllClientsAway() {
    Prune();
    // Leave only changes the state; OnLeft is emitted from a later tick, so the list does not
    // change under this loop.
    for (auto* client : _clients) {
        auto* state = client->State();
        // Owners fetching a pet finish their errand, and clients on their way out need no second
        // order.
        if (dynamic_cast<Leaving*>(state) || dynamic_cast<CheckingOut*>(state)) continue;
        client->Leave();
    }
}

void HotelClientManager::AnticipateFirstSpawn() {
    if (_spawner) _spawner->AnticipateFirstSpawn();
}

void HotelClientManager::SpawnAllClients() {
    if (_spawner) _spawner->SpawnAllClients();
}

void HotelClientManager::SetHotelUpgrade(HotelData* hotelData) {
    if (_spawner) _spawner->SetHotelData(hotelData);
}

void HotelClientManager::Dispose() {
    // The spawner goes first, so that its save data connection and its callback into this object
    // are gone before the clients are.
    if (_spawner) _spawner->Dispose();
    for (size_t i = _clients.size(); i-- > 0;)
        if (_lives[i].IsAlive()) engine::GameObject::Destroy(&_clients[i]->GetGameObject());
    _clients.clear();
    _lives.clear();
}

}  // namespace Voredude::Idle::Hotel::Clients
