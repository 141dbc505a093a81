/*
 * Carries the designer's switch over to the boosters and spends those chosen for a level. Setup
 * applies the switch and follows it until Dispose; Begin judges each booster by the availability
 * set then.
 */
#include "economy/boosters/BoosterManager.h"

#include "core/ModularMechanic.h"
#include "economy/SaveModules.h"
#include "economy/boosters/BoosterSaveData.h"
#include "economy/boosters/PreGameBooster.h"
#include "engine/core/Log.h"

namespace Voredude::Boosters {

void BoosterManager::Setup() {
    if (!_boosterMechanic) return;
    _mechanicChanged =
        _boosterMechanic->OnEnabledChanged.Connect([this](bool on) { SetBoostersAvailable(on); });
    // The connection reports later changes, so the present state is applied here once.
    SetBoostersAvailable(_boosterMechanic->IsEnabled());
}

void BoosterManager::SetBoostersAvailable(bool isAvailable) {
    auto* save = Economy::CurrentSaveModule<Save::BoosterSaveData>();
    if (!save) return;
    for (auto* booster : save->Boosters()) booster->SetAvailable(isAvailable);  // saves on a change
}

void BoosterManager::Begin(const std::vector<PreGameBooster*>& selectedPreGameBoosters) {
    // Skipped boosters stay in this list too: it records the choice, not the use.
    _selectedPreGameBoosters = selectedPreGameBoosters;
    for (auto* booster : _selectedPreGameBoosters) {
        if (!booster) continue;
        // An infinite booster is used even while its switch is off.
        if (!booster->IsAvailable() && !booster->IsInfinite()) {
            engine::Log::Warning("[BoosterManager] The booster '" + booster->ID() +
                                 "' is not available; it is not used in this level");
            continue;
        }
        booster->Use();
    }
}

void BoosterManager::Dispose() {
    _mechanicChanged.Disconnect();
}

}  // namespace Voredude::Boosters
