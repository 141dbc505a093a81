#pragma once
// Stands in for the meta-game's feature-switch service until it is built: turns each switch of
// the bundle "modular-mechanic" on once the completed levels of its pet shop reach the switch's
// threshold, and off below it. The plain level launcher runs it before every level and registers
// it as the lookup by key. It reads no remote thresholds. Stations, clients and the HUD hold
// references to the switch assets themselves and see the one loaded object; the level's screens
// look a switch up by its key.
#include <string>

#include "ui/level/screens/LevelScreens.h"

namespace Voredude::SaveService {
class PetShopSaveData;
}

namespace Voredude::UI::Launcher {

class PlainFeatureSwitches : public Gameplay::UI::IFeatureSwitchLookup {
public:
    // Sets every switch of the bundle from the saved progress; the number of switches set.
    // A bundle that cannot be loaded is logged and sets none.
    static int Evaluate(SaveService::PetShopSaveData& petShops);

    // The lookup by key the level's screens ask (the pause screen's leave button): on when a
    // switch of that key is on, as `Evaluate` last set it. The launcher registers it.
    bool IsFeatureEnabled(const std::string& key) const override;
};

}  // namespace Voredude::UI::Launcher
