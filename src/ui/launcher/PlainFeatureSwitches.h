#pragma once
// Stands in for the meta-game's feature-switch service until it is built: turns each switch of
// the bundle "modular-mechanic" on once the completed levels of its pet shop reach the switch's
// threshold, and off below it. The plain level launcher runs it before every level. It reads no
// remote thresholds and offers no lookup by key: stations, clients and the HUD hold references
// to the switch assets themselves and see the one loaded object.
namespace Voredude::SaveService {
class PetShopSaveData;
}

namespace Voredude::UI::Launcher {

class PlainFeatureSwitches {
public:
    // Sets every switch of the bundle from the saved progress; the number of switches set.
    // A bundle that cannot be loaded is logged and sets none.
    static int Evaluate(SaveService::PetShopSaveData& petShops);
};

}  // namespace Voredude::UI::Launcher
