#pragma once
// Stand-ins for types the pets need from parts of the level that have not published them
// yet: the client's pet-owner marker and the two in-game booster events with the booster they
// carry. They sit in a namespace of their own so that they can never clash with the real
// types, carry only what the pets use, and are replaced by the real ones when those land.
#include "core/KVEvent.h"

namespace Voredude::Gameplay::Pets::StandIns {

// Marker of a client's scene object: only such a carrier may take a checked-out pet.
class IPetOwner {
public:
    virtual ~IPetOwner() = default;
};

// One use of an in-game booster; every object that acts on it confirms once.
class InGameBooster {
public:
    void Confirm() { ++_confirmations; }
    int Confirmations() const { return _confirmations; }

private:
    int _confirmations = 0;
};

class BackToTheStationBoosterEvent : public PetShopEvent {
public:
    explicit BackToTheStationBoosterEvent(InGameBooster* booster) : _booster(booster) {}
    InGameBooster* Booster() const { return _booster; }

private:
    InGameBooster* _booster;
};

class PetHappyBoosterEvent : public PetShopEvent {
public:
    explicit PetHappyBoosterEvent(InGameBooster* booster) : _booster(booster) {}
    InGameBooster* Booster() const { return _booster; }

private:
    InGameBooster* _booster;
};

}  // namespace Voredude::Gameplay::Pets::StandIns

#include "core/Stat.h"

namespace Voredude::Gameplay::Pets::StandIns {

// Anything that performs tasks (workers, recuperation tables): its performance stat.
class ITaskPerformer {
public:
    virtual ~ITaskPerformer() = default;
    virtual Voredude::Stat& Performance() = 0;
};

}  // namespace Voredude::Gameplay::Pets::StandIns
