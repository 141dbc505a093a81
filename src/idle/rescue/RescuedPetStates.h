#pragma once
// The rescued pet's four states: it walks to a random waypoint (Moving), rests 3 to 8 s there
// (Idling) and walks on; when a level begins it runs 50 % faster to its hiding place
// (RunningToHide) and waits there hidden (Waiting) until the level is over.
#include "core/IState.h"
#include "engine/core/Signal.h"

namespace Voredude::Idle::Rescue {
class RescuedPet;
}

namespace Voredude::Idle::Rescue::States {

class RescuedPetState : public Utilities::IState {
public:
    explicit RescuedPetState(RescuedPet& pet) : _pet(pet) {}
    RescuedPet& Pet() const { return _pet; }
    void Enter() override {}
    void Exit() override {}
    void Tick(float) override {}

protected:
    RescuedPet& _pet;
};

class Moving final : public RescuedPetState {
public:
    using RescuedPetState::RescuedPetState;
    void Enter() override;
    void Exit() override;

private:
    engine::ScopedConnection _pathFinished;
};

class Idling final : public RescuedPetState {
public:
    static constexpr float MinRestSeconds = 3;
    static constexpr float MaxRestSeconds = 8;
    using RescuedPetState::RescuedPetState;
    void Enter() override;
    void Tick(float deltaTime) override;
    float RestTime() const { return _restTime; }

private:
    float _restTime = 0;
};

class Waiting final : public RescuedPetState {
public:
    using RescuedPetState::RescuedPetState;
    void Enter() override;
};

class RunningToHide final : public RescuedPetState {
public:
    static constexpr float SpeedBonus = 0.5f;
    using RescuedPetState::RescuedPetState;
    void Enter() override;
    void Exit() override;

private:
    engine::ScopedConnection _pathFinished;
    bool _boosted = false;
};

}  // namespace Voredude::Idle::Rescue::States
