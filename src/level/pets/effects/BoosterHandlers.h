#pragma once
// The per-pet answers to two in-game boosters: back to the station (an escaped pet regains
// patience and goes back where it was) and pet happy (a waiting pet's patience is refilled).
#include "economy/boosters/BoosterEvents.h"
#include "engine/core/Signal.h"

namespace Voredude::Gameplay::Pets {
class Pet;
}

namespace Voredude::Gameplay::StatusEffects {

class BackToTheStationHandler {
public:
    engine::Signal<> OnBackToStationBoosterUsed;

    // Subscribes at once to the booster event.
    explicit BackToTheStationHandler(Pets::Pet& pet);
    ~BackToTheStationHandler();
    BackToTheStationHandler(const BackToTheStationHandler&) = delete;
    BackToTheStationHandler& operator=(const BackToTheStationHandler&) = delete;

    // Unsubscribes and forgets the pet.
    void Dispose();
    void HandleBackToTheStationBooster(Boosters::Events::BackToTheStationBoosterEvent* event);

private:
    Pets::Pet* _pet;
};

class PetHappyHandler {
public:
    engine::Signal<> OnPetHappyBoosterUsed;

    explicit PetHappyHandler(Pets::Pet& pet);
    ~PetHappyHandler();
    PetHappyHandler(const PetHappyHandler&) = delete;
    PetHappyHandler& operator=(const PetHappyHandler&) = delete;

    void Dispose();
    void HandlePetHappy(Boosters::Events::PetHappyBoosterEvent* event);

private:
    Pets::Pet* _pet;
};

}  // namespace Voredude::Gameplay::StatusEffects
