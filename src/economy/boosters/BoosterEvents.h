#pragma once
// What the boosters announce on the event bus; the level's workers, stations, pets, clients
// and views act on them. The in-game events carry the booster used, which every object the
// use changed confirms.
#include "core/KVEvent.h"

namespace Voredude::Boosters {
class InGameBooster;
}

namespace Voredude::Boosters::Events {

// Couriers and the receptionist move faster by the fraction SpeedBonusPercent.
class CourierSpeedBoosterEvent : public PetShopEvent {
public:
    explicit CourierSpeedBoosterEvent(float speedBonusPercent) : _speedBonusPercent(speedBonusPercent) {}
    float SpeedBonusPercent() const { return _speedBonusPercent; }

private:
    float _speedBonusPercent;
};

// Clients created from now on pay their booster bonus with this factor (2 doubles it).
class DoubleProfitBoosterEvent : public PetShopEvent {
public:
    explicit DoubleProfitBoosterEvent(float profitMultiplier) : _profitMultiplier(profitMultiplier) {}
    float ProfitMultiplier() const { return _profitMultiplier; }

private:
    float _profitMultiplier;
};

// Workers and recuperation tables work faster by the fraction PerformanceBonusPercent.
class WorkstationMaintenanceBoosterEvent : public PetShopEvent {
public:
    explicit WorkstationMaintenanceBoosterEvent(float performanceBonusPercent)
        : _performanceBonusPercent(performanceBonusPercent) {}
    float PerformanceBonusPercent() const { return _performanceBonusPercent; }

private:
    float _performanceBonusPercent;
};

class InGameBoosterEvent : public PetShopEvent {
public:
    explicit InGameBoosterEvent(Boosters::InGameBooster* booster) : _booster(booster) {}
    // The booster used; each object that acts on the event confirms it.
    Boosters::InGameBooster* InGameBooster() const { return _booster; }

private:
    Boosters::InGameBooster* _booster;
};

class BackToTheStationBoosterEvent : public InGameBoosterEvent {
public:
    using InGameBoosterEvent::InGameBoosterEvent;
};

class CleanStationBoosterEvent : public InGameBoosterEvent {
public:
    using InGameBoosterEvent::InGameBoosterEvent;
};

class PetHappyBoosterEvent : public InGameBoosterEvent {
public:
    using InGameBoosterEvent::InGameBoosterEvent;
};

}  // namespace Voredude::Boosters::Events
