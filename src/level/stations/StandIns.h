#pragma once
// Stand-ins for the two in-game booster events the service stations hear; the boosters'
// owner has not published them yet. They carry the same booster as the pets' stand-in
// events, sit in a namespace of their own, and go away when the real events land.
#include "core/KVEvent.h"
#include "level/pets/StandIns.h"

namespace Voredude::Gameplay::Stations::StandIns {

using Pets::StandIns::InGameBooster;

class CleanStationBoosterEvent : public PetShopEvent {
public:
    explicit CleanStationBoosterEvent(InGameBooster* booster) : _booster(booster) {}
    InGameBooster* Booster() const { return _booster; }

private:
    InGameBooster* _booster;
};

// Workers (and the recuperation table) work faster by the fraction PerformanceBonusPercent.
class WorkstationMaintenanceBoosterEvent : public PetShopEvent {
public:
    WorkstationMaintenanceBoosterEvent(InGameBooster* booster, float performanceBonusPercent)
        : _booster(booster), _performanceBonusPercent(performanceBonusPercent) {}
    InGameBooster* Booster() const { return _booster; }
    float PerformanceBonusPercent() const { return _performanceBonusPercent; }

private:
    InGameBooster* _booster;
    float _performanceBonusPercent;
};

}  // namespace Voredude::Gameplay::Stations::StandIns
