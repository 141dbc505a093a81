#pragma once
// The view beside a pet: plays its grunts as its services and patience change and while it is
// carried, and keeps the angry grunt going while it stays out of patience. A pet taken away
// (checked out, destroyed) in the same frame ends everything this view started at once.
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Voredude::Gameplay::Pets {
class Pet;
}

namespace Voredude::Gameplay::Pets::View {

class PetSoundEffects;
class PetSoundData;

class PetView : public engine::Behaviour {
public:
    // Designer fields.
    PetSoundEffects* _soundEffects = nullptr;
    // The grunts of this pet; when unset, the record named by the pet's look.
    const PetSoundData* _soundData = nullptr;

    // Follows the pet: at once when it is set up, else on its OnSetup.
    void Bind(Pet* pet);
    Pet* GetPet() const { return _pet; }

protected:
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void HandlePetSetup();
    void HandleOutOfPatience();
    void Stop();

    Pet* _pet = nullptr;
    engine::Ref<engine::Object> _petLife;
    bool _stopped = false;
    bool _setUp = false;
    engine::ScopedConnection _setup, _patienceLevel, _outOfPatience, _serviceChanged, _serviceFinished,
        _container;
};

}  // namespace Voredude::Gameplay::Pets::View
