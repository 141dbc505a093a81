#pragma once
// Small stand-ins for the logic side of a character, for the character view tests: a mover
// whose velocity is set by hand, a carrier, a carried pet of a breed, and a test state machine.
#include <string>
#include <vector>

#include "core/IHasStates.h"
#include "core/IState.h"
#include "core/StateMachine.h"
#include "core/navigation/ICanMove.h"
#include "engine/scene/Behaviour.h"
#include "ui/framework/ViewKitContracts.h"

namespace charactertest {

class ManualMover : public Voredude::ICanMove {
public:
    engine::Vector3 velocity{};
    Voredude::Navigation::Stat speed{1, {0, 100}};

    engine::Signal<>& OnPathStarted() override { return started_; }
    engine::Signal<>& OnPathFinished() override { return finished_; }
    engine::Signal<Voredude::Navigation::Surface*, Voredude::Navigation::Surface*>& OnSurfaceChanged()
        override {
        return surface_;
    }
    engine::Signal<>& OnPauseMovement() override { return paused_; }
    Voredude::Navigation::PositionInSurface CurrentDestination() const override { return {}; }
    engine::Vector3 Velocity() const override { return velocity; }
    Voredude::Navigation::Stat& Speed() override { return speed; }
    bool HasPath() const override { return false; }
    bool IsPaused() const override { return false; }
    Voredude::Navigation::Path* GetPath() const override { return nullptr; }
    const Voredude::Navigation::SurfaceKindList& ValidSurfaceTypes() const override { return kinds_; }
    bool SetDestination(Voredude::Navigation::IGrounded&) override { return false; }
    bool SetDestination(const Voredude::Navigation::PositionInSurface&) override { return false; }
    void Stop() override {}
    bool PathHasSurface(const Voredude::Navigation::Surface*) const override { return false; }
    bool TryGetTimeToReachDestination(float& time) const override {
        time = 1e30f;
        return false;
    }
    bool TryGetTimeToReachConnection(const Voredude::Navigation::Connection&, float& time) const override {
        time = 1e30f;
        return false;
    }
    void PauseMovement(bool) override {}
    void NudgeToDirection(bool) override {}

private:
    engine::Signal<> started_, finished_, paused_;
    engine::Signal<Voredude::Navigation::Surface*, Voredude::Navigation::Surface*> surface_;
    Voredude::Navigation::SurfaceKindList kinds_;
};

class Carried : public Voredude::ViewKit::ICarriableObject {};

class CarriedPet : public Voredude::ViewKit::ICarriableObject, public Voredude::ViewKit::IHasBreed {
public:
    explicit CarriedPet(bool large) : breed_(large) {}
    const Voredude::ViewKit::PetBreed* Breed() const override { return &breed_; }

private:
    Voredude::ViewKit::PetBreed breed_;
};

class ManualCarrier : public Voredude::ViewKit::IObjectCarrier {
public:
    bool IsCarryingObject() const override { return held_ != nullptr; }
    Voredude::ViewKit::ICarriableObject* Object() const override { return held_; }
    engine::Signal<Voredude::ViewKit::ICarriableObject*, Voredude::ViewKit::ICarriableObject*>&
    OnCarriedObjectChanged() override {
        return changed_;
    }
    void Hold(Voredude::ViewKit::ICarriableObject* object) {
        auto* previous = held_;
        held_ = object;
        changed_.Emit(previous, object);
    }

private:
    Voredude::ViewKit::ICarriableObject* held_ = nullptr;
    engine::Signal<Voredude::ViewKit::ICarriableObject*, Voredude::ViewKit::ICarriableObject*> changed_;
};

// Logic states of a test character kind.
class TestState : public Voredude::Utilities::IState {
public:
    void Enter() override {}
    void Exit() override {}
    void Tick(float) override {}
};
class Moving : public TestState {};
class Working : public TestState {};
class Celebrating : public TestState {};
class Unmarked : public TestState {};

// A logic entity on a scene object: the replicator finds its machine when the view starts.
class TestCharacter : public engine::Behaviour, public Voredude::IHasStates<TestState> {
public:
    Moving moving;
    Moving movingAgain;
    Working working;
    Celebrating celebrating;
    Unmarked unmarked;
    std::vector<TestState*> states{&moving, &movingAgain, &working, &celebrating, &unmarked};
    Voredude::Utilities::StateMachine<TestState> machine{states};
    Voredude::Utilities::StateMachine<TestState>& StateMachine() override { return machine; }
};

}  // namespace charactertest
