#pragma once
// The states of a hotel guest: still (in a container, or nowhere to hide), carried by a client,
// roaming between the hotel's waypoints (taps: the check-out request), hurrying to its owner
// at the check-out point, and hiding while a level is played.
#include <memory>
#include <vector>

#include "core/IState.h"
#include "core/navigation/IGrounded.h"
#include "core/navigation/PositionInSurface.h"

namespace Voredude::Idle::Hotel::Pets {

class HotelPet;

class HotelPetState : public Utilities::IState {
public:
    explicit HotelPetState(HotelPet& pet) : _pet(&pet) {}
    HotelPet& Pet() const { return *_pet; }
    void Enter() override {}
    void Exit() override {}
    void Tick(float) override {}
    virtual bool IsInteractable() const { return false; }
    virtual void HandleInteracted() {}

protected:
    HotelPet* _pet;
};

class Idle final : public HotelPetState {
public:
    using HotelPetState::HotelPetState;
};

class Carried final : public HotelPetState {
public:
    using HotelPetState::HotelPetState;
};

class Roaming final : public HotelPetState {
public:
    static constexpr float PathUpdateIntervalSeconds = 1.0f;
    static constexpr float TimeTillMoveMin = 10.0f;
    static constexpr float TimeTillMoveMax = 25.0f;

    using HotelPetState::HotelPetState;
    void SetWaypoints(std::vector<Navigation::IGrounded*> waypoints) { _waypoints = std::move(waypoints); }
    void Enter() override { ChooseWaypoint(); }
    void Tick(float deltaTime) override;
    bool IsInteractable() const override { return true; }
    void HandleInteracted() override;
    Navigation::IGrounded* CurrentWaypoint() const { return _currentWaypoint; }
    float TimeTillNextMove() const { return _timeTillNextMove; }

private:
    void ChooseWaypoint();
    void HeadForWaypoint();

    std::vector<Navigation::IGrounded*> _waypoints;
    Navigation::IGrounded* _currentWaypoint = nullptr;
    float _timeTillNextMove = 0;
    float _timeSinceLastPathUpdate = 0;
};

class Returning final : public HotelPetState {
public:
    static constexpr float SpeedBoost = 3.0f;
    static constexpr float PathUpdateIntervalSeconds = 0.5f;

    using HotelPetState::HotelPetState;
    void SetDestination(const Navigation::PositionInSurface& destination) { _destination = destination; }
    void Enter() override;
    void Exit() override;
    void Tick(float deltaTime) override;

private:
    Navigation::PositionInSurface _destination;
    float _timeSinceLastPathUpdate = 0;
};

class Hiding final : public HotelPetState {
public:
    static constexpr float SpeedBoost = 3.0f;

    using HotelPetState::HotelPetState;
    void SetHidingSpots(std::vector<Navigation::IGrounded*> spots) { _hidingSpots = std::move(spots); }
    void Enter() override;
    void Exit() override;

private:
    std::vector<Navigation::IGrounded*> _hidingSpots;
    bool _boosted = false;
};

struct HotelPetStateFactory {
    // One of each state, in the order Idle, Carried, Roaming, Returning, Hiding.
    static std::vector<std::unique_ptr<HotelPetState>> CreateStates(HotelPet& pet);
};

}  // namespace Voredude::Idle::Hotel::Pets
