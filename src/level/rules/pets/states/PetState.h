#pragma once
// Base of a pet's states. Each state is built for one pet by the state factory (from the
// class list of the pet's type) and says whether the pet can be picked up, tapped or worked on.
#include <string>

#include "core/IState.h"
#include "core/TypeName.h"

namespace Voredude::Gameplay::Pets {
class Pet;
}

namespace Voredude::Gameplay::Pets::States {

class PetState : public Utilities::IState {
public:
    explicit PetState(Pet& pet) : _pet(pet) {}

    // The owner pet (its state machine is reached through it).
    Pet& GetPet() const { return _pet; }

    void Enter() override {}
    void Exit() override {}
    void Tick(float deltaTime) override { (void)deltaTime; }
    virtual bool CanBePickedUp() const = 0;
    virtual bool IsInteractable() const = 0;
    virtual bool CanBeWorkedOn() const = 0;

    // The class name.
    virtual std::string ToString() const { return TypeNameOf(*this); }

private:
    Pet& _pet;
};

}  // namespace Voredude::Gameplay::Pets::States
