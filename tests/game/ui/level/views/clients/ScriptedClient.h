/*
 * Lets a test play the part of the client rules: it holds what a client view reads and raises the
 * events a view listens to. Build adds the patience and the hands, and both getters return null
 * until it has run. After that the test changes the client by writing its fields, by moving it in
 * the queue or by giving its hands something to hold. Changes to the hands and the queue place are
 * stored first and emitted second, so a listener that reads back finds the new value.
 */
#pragma once
// A client driven by hand for the client view tests: its mover, patience, hands, states and
// place in a queue, as the client rules will publish them.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "tests/game/ui/characters/CharacterTestKit.h"
#include "ui/level/views/clients/ClientViewContracts.h"

namespace clienttest {

using namespace Voredude::Gameplay::Clients::View;

// Client states as the client rules name them, for the view's animator.
class Idle : public ClientState {};
class MovingToCheckIn : public ClientState {};
class JumpingCheer : public ClientState {};
class DroppingOffPet : public ClientState {
public:
    bool ShowServiceMeter() const override { return true; }
};

// A client driven by hand: its mover, patience, hands, states and queue place.
class ScriptedClient : public Client {
public:
    // Call this once, after the client is on a game object; a second call would add another
    // patience and another pair of hands.
    void Build() {
        patience = GetGameObject().AddComponent<ClientPatience>();
        patience->Setup(100);
        carrier = GetGameObject().AddComponent<TestHands>();
    }
    struct TestHands : public engine::Behaviour, public Voredude::Gameplay::IObjectCarrier {
        Voredude::Gameplay::ICarriableObject* Object() override { return held; }
        engine::GameObject* AttachPosition() override { return &GetGameObject(); }
        void Store(Voredude::Gameplay::ICarriableObject* o) override { Hold(o); }
        Voredude::Gameplay::ICarriableObject* Remove(Voredude::Gameplay::ICarriableObject* o) override {
            Hold(nullptr);
            return o;
        }
        ObjectChangedHandler& OnCarriedObjectChanged() override { return changed; }
        engine::GameObject& transform() override { return GetGameObject(); }
        bool IsCarryingObject() override { return held != nullptr; }
        void Release() override { Hold(nullptr); }
        // Store, Remove and Release all end here, so each of them emits, even when the hands
        // already held the same thing or nothing.
        void Hold(Voredude::Gameplay::ICarriableObject* o) {
            auto* previous = held;
            held = o;
            changed.Emit(previous, o);
        }
        Voredude::Gameplay::ICarriableObject* held = nullptr;
        ObjectChangedHandler changed;
    };

    // The getter is const but gives out a pointer that can change the mover, which is why that
    // field is mutable.
    Voredude::ICanMove* Movement() const override { return &mover; }
    ClientPatience* Patience() const override { return patience; }
    Voredude::Gameplay::IObjectCarrier* Carrier() const override { return carrier; }
    const PositionInQueue& GetPositionInQueue() const override { return queue; }
    bool ShouldShowServiceMeter() const override { return showMeter; }
    Voredude::Navigation::Surface* GetSurface() const override { return surface; }
    Voredude::Utilities::StateMachine<ClientState>& StateMachine() override { return machine; }
    Voredude::StatusEffects::StatusEffectsComponent& StatusEffects() override { return effects; }

    void MoveInQueue(int index, engine::Vector3 facing = {}) {
        queue = {index, facing};
        OnPositionInQueueChanged.Emit(queue);
    }

    mutable charactertest::ManualMover mover;
    ClientPatience* patience = nullptr;
    TestHands* carrier = nullptr;
    PositionInQueue queue;
    bool showMeter = true;
    Voredude::Navigation::Surface* surface = nullptr;
    Idle idle;
    MovingToCheckIn moving;
    CheckingIn checkingIn;
    DroppingOffPet droppingOff;
    JumpingCheer cheer;
    // Members are built in the order they are declared: the states come before this list of their
    // addresses, and the list before the machine that takes it.
    std::vector<ClientState*> states{&idle, &moving, &checkingIn, &droppingOff, &cheer};
    Voredude::Utilities::StateMachine<ClientState> machine{states};
    Voredude::StatusEffects::StatusEffectsComponent effects{this};
};

}  // namespace clienttest
