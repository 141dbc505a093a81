#pragma once
// What the client views read of a level's client, under one namespace. The client itself and
// its states are being written beside the level rules; until they are published the views use
// the small stand-ins below (namespace StandIns), named as the client publishes them, and
// pointing the names at the real types is the whole switch.
#include <memory>
#include <vector>

#include "core/IHasStates.h"
#include "core/IHasStatusEffects.h"
#include "core/IState.h"
#include "core/StateMachine.h"
#include "core/StatusEffectsComponent.h"
#include "core/navigation/ICanMove.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "level/carrying/IObjectCarrier.h"
#include "level/pets/Patience.h"
#include "level/pets/effects/Markers.h"

namespace Voredude::Navigation {
class Surface;
}

namespace Voredude::Gameplay::Clients::View::StandIns {

// A state in which the client is served; the patience meter shows its icon.
class IClientService {
public:
    virtual ~IClientService() = default;
};

class ClientState : public Utilities::IState {
public:
    void Enter() override {}
    void Exit() override {}
    void Tick(float) override {}
    virtual bool ShowServiceMeter() const { return false; }
    virtual IClientService* OverrideServiceMeter() const { return _overrideServiceMeter; }
    void SetOverrideServiceMeter(IClientService* service) { _overrideServiceMeter = service; }

private:
    IClientService* _overrideServiceMeter = nullptr;
};

// The states the views test by class.
class CheckingIn : public ClientState, public IClientService {
public:
    bool ShowServiceMeter() const override { return true; }
};
class CheckingOut : public ClientState, public IClientService {
public:
    bool ShowServiceMeter() const override { return true; }
};
class Shopping : public ClientState, public IClientService {
public:
    bool ShowServiceMeter() const override { return true; }
};

struct PositionInQueue {
    int Index = 0;
    engine::Vector3 FacingDirection{};
};

class ClientPatience : public Gameplay::Patience {};

// The client as its views see it: its parts and the two events they follow.
class Client : public engine::Behaviour, public IHasStates<ClientState>, public IHasStatusEffects {
public:
    engine::Signal<const PositionInQueue&> OnPositionInQueueChanged;
    engine::Signal<> OnOutOfPatience;

    virtual ICanMove* Movement() const = 0;
    virtual ClientPatience* Patience() const = 0;
    virtual IObjectCarrier* Carrier() const = 0;
    virtual const PositionInQueue& GetPositionInQueue() const = 0;
    virtual bool ShouldShowServiceMeter() const = 0;
    // The surface it stands on, or none.
    virtual Navigation::Surface* GetSurface() const = 0;
};

}  // namespace Voredude::Gameplay::Clients::View::StandIns

namespace Voredude::Gameplay::Clients::View {

using StandIns::CheckingIn;
using StandIns::CheckingOut;
using StandIns::Client;
using StandIns::ClientPatience;
using StandIns::ClientState;
using StandIns::IClientService;
using StandIns::PositionInQueue;
using StandIns::Shopping;
using StatusEffects::Angry;
using StatusEffects::Smiling;

}  // namespace Voredude::Gameplay::Clients::View
