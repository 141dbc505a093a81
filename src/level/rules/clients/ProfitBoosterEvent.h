#pragma once
// Stand-in for the profit booster's event until the boosters' owner publishes it: the factor the
// clients created from now on pay their booster bonus with (2 doubles what they pay).
#include "core/KVEvent.h"

namespace Voredude::Gameplay::Clients::StandIns {

class DoubleProfitBoosterEvent : public PetShopEvent {
public:
    explicit DoubleProfitBoosterEvent(float profitMultiplier) : _profitMultiplier(profitMultiplier) {}
    float ProfitMultiplier() const { return _profitMultiplier; }

private:
    float _profitMultiplier;
};

}  // namespace Voredude::Gameplay::Clients::StandIns
