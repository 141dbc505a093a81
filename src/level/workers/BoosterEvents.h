#pragma once
// Stand-ins for the two in-game booster events the workers hear, until the booster owner
// publishes them: each carries the bonus as a fraction and the booster to confirm.
#include "core/KVEvent.h"
#include "level/pets/StandIns.h"

namespace Voredude::Gameplay::Workers {

using InGameBooster = Pets::StandIns::InGameBooster;

class WorkstationMaintenanceBoosterEvent : public PetShopEvent {
public:
    WorkstationMaintenanceBoosterEvent(float percent, InGameBooster* booster)
        : _percent(percent), _booster(booster) {}
    float Percent() const { return _percent; }
    InGameBooster* Booster() const { return _booster; }

private:
    float _percent;
    InGameBooster* _booster;
};

class CourierSpeedBoosterEvent : public PetShopEvent {
public:
    CourierSpeedBoosterEvent(float percent, InGameBooster* booster) : _percent(percent), _booster(booster) {}
    float Percent() const { return _percent; }
    InGameBooster* Booster() const { return _booster; }

private:
    float _percent;
    InGameBooster* _booster;
};

}  // namespace Voredude::Gameplay::Workers
