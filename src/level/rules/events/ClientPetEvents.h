#pragma once
// Clients and pets on the event bus. ServiceFinishedEvent, ShoppingFinishedEvent,
// PetAnxiousEvent and PetPatienceExhaustedEvent are single shared objects refilled before each
// dispatch: a listener copies what it keeps before its handler returns.
#include "core/KVEvent.h"
#include "level/rules/events/GameplayForward.h"

namespace Voredude::Gameplay::Events {

// A client was created.
class ClientSpawnedEvent : public PetShopEvent {
public:
    explicit ClientSpawnedEvent(Clients::Client* client) : _client(client) {}
    Clients::Client* Client() const { return _client; }

private:
    Clients::Client* _client;
};

// A client reached the shop entrance for the first time (type: the client is never filled).
class ClientEnteredPetShopEvent : public PetShopEvent {
public:
    ClientEnteredPetShopEvent() = default;
    explicit ClientEnteredPetShopEvent(Clients::Client* client) : _client(client) {}
    Clients::Client* Client() const { return _client; }

private:
    Clients::Client* _client = nullptr;
};

// Tutorial steps hold and release client spawning (type).
class PauseClientSpawningEvent : public PetShopEvent {};
class UnPauseClientSpawningEvent : public PetShopEvent {};

// A served pet was put in the play pen; its owner may fetch it.
class PetReadyToLeaveEvent : public PetShopEvent {
public:
    explicit PetReadyToLeaveEvent(Pets::Pet* pet) : _pet(pet) {}
    Pets::Pet* Pet() const { return _pet; }

private:
    Pets::Pet* _pet;
};

// A pet's finished service awarded a heart.
class HeartEvent : public PetShopEvent {
public:
    explicit HeartEvent(Pets::Pet* pet) : _pet(pet) {}
    Pets::Pet* Pet() const { return _pet; }

private:
    Pets::Pet* _pet;
};

// One wanted service of a pet is done.
class StationFinishedEvent : public PetShopEvent {
public:
    StationFinishedEvent(Pets::Pet* pet, const Gameplay::ServiceType* serviceType)
        : _pet(pet), _serviceType(serviceType) {}
    Pets::Pet* Pet() const { return _pet; }
    const Gameplay::ServiceType* ServiceType() const { return _serviceType; }

private:
    Pets::Pet* _pet;
    const Gameplay::ServiceType* _serviceType;
};

// A client paid for its pet's services (refilled).
class ServiceFinishedEvent : public PetShopEvent {
public:
    ServiceFinishedEvent() = default;
    ServiceFinishedEvent(Clients::Client* client, int baseCost, int heartBonus, int smileBonus,
                         int boosterBonus, bool didSmile) {
        Setup(client, baseCost, heartBonus, smileBonus, boosterBonus, didSmile);
    }
    void Setup(Clients::Client* client, int baseCost, int heartBonus, int smileBonus, int boosterBonus,
               bool didSmile) {
        _client = client;
        _baseCost = baseCost;
        _heartBonus = heartBonus;
        _smileBonus = smileBonus;
        _boosterBonus = boosterBonus;
        _didSmile = didSmile;
    }
    Clients::Client* Client() const { return _client; }
    int BaseCost() const { return _baseCost; }
    int HeartBonus() const { return _heartBonus; }
    int SmileBonus() const { return _smileBonus; }
    int BoosterBonus() const { return _boosterBonus; }
    bool DidSmile() const { return _didSmile; }

private:
    Clients::Client* _client = nullptr;
    int _baseCost = 0, _heartBonus = 0, _smileBonus = 0, _boosterBonus = 0;
    bool _didSmile = false;
};

// A client paid at the shop (refilled).
class ShoppingFinishedEvent : public PetShopEvent {
public:
    ShoppingFinishedEvent() = default;
    ShoppingFinishedEvent(Clients::Client* client, int totalPaid, int boosterCoins) {
        Setup(client, totalPaid, boosterCoins);
    }
    void Setup(Clients::Client* client, int totalPaid, int boosterCoins) {
        _client = client;
        _totalPaid = totalPaid;
        _boosterCoins = boosterCoins;
    }
    Clients::Client* Client() const { return _client; }
    int TotalPaid() const { return _totalPaid; }
    int BoosterCoins() const { return _boosterCoins; }

private:
    Clients::Client* _client = nullptr;
    int _totalPaid = 0, _boosterCoins = 0;
};

// A pet's patience moved to an anxious level (refilled).
class PetAnxiousEvent : public PetShopEvent {
public:
    Pets::Pet* Pet() const { return _pet; }
    void SetPet(Pets::Pet* pet) { _pet = pet; }
    void Setup(Pets::Pet* pet) { _pet = pet; }

private:
    Pets::Pet* _pet = nullptr;
};

// A pet's patience ran out at its final level (refilled).
class PetPatienceExhaustedEvent : public PetShopEvent {
public:
    Pets::Pet* Pet() const { return _pet; }
    void SetPet(Pets::Pet* pet) { _pet = pet; }
    void Setup(Pets::Pet* pet) { _pet = pet; }

private:
    Pets::Pet* _pet = nullptr;
};

// A client came back for its escaped pet.
class ReturnOfTheOwnerEvent : public PetShopEvent {
public:
    ReturnOfTheOwnerEvent() = default;
    explicit ReturnOfTheOwnerEvent(Clients::Client* client) : _client(client) {}
    Clients::Client* Client() const { return _client; }
    void SetClient(Clients::Client* client) { _client = client; }

private:
    Clients::Client* _client = nullptr;
};

}  // namespace Voredude::Gameplay::Events
