#include "level/stations/FeatureSwitches.h"

#include "engine/core/Log.h"

namespace Voredude::Gameplay::Stations {

ModularMechanic* FeatureSwitch::Mechanic() const {
    if (!_loaded) {
        _loaded = true;
        if (_reference.AssetName.empty()) return _mechanic;
        try {
            _mechanic = _reference.Load();
        } catch (const std::exception& e) {
            engine::Log::Error("Couldn't load the feature switch '" + _reference.AssetName + "' of bundle '" +
                               _reference.BundleName + "': " + e.what());
        }
        if (!_mechanic) {
            engine::Log::Error("No feature switch '" + _reference.AssetName + "' in bundle '" +
                               _reference.BundleName + "'");
        }
    }
    return _mechanic;
}

}  // namespace Voredude::Gameplay::Stations
