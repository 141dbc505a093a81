#pragma once
// The process's feature switches: every ModularMechanic of the bundle "modular-mechanic", each
// on once its pet shop's completed levels reach its threshold. Remote configuration
// ("ModularMechanics": [{ "Id", "EnableAfterLevel" }]) moves thresholds by key. The switches are
// worked out again after every level's end transition; a tutorial's toggle lasts until then.
#include <memory>
#include <string>
#include <vector>

#include "content/RemoteData.h"
#include "core/IModularMechanicService.h"

namespace Voredude::Gameplay::Events {
class LevelEndTransitionFinishedEvent;
}

namespace Voredude::Idle {

class ModularMechanicService final : public IModularMechanicService {
public:
    static constexpr const char* ModularMechanicBundleKey = "modular-mechanic";
    static constexpr const char* RemoteKey = "ModularMechanics";

    ModularMechanicService() = default;
    ~ModularMechanicService() override;
    ModularMechanicService(const ModularMechanicService&) = delete;
    ModularMechanicService& operator=(const ModularMechanicService&) = delete;

    const std::vector<std::shared_ptr<ModularMechanic>>& ModularMechanicData() const override {
        return _modularMechanicData;
    }
    // Listens to the end of every level's transition, reads the remote thresholds, loads the
    // switches and works them out; completes at once.
    engine::Task<> Setup() override;
    bool TryGetMechanicData(const std::string& mechanicKey, ModularMechanic*& mechanic) const override;
    void ToggleMechanic(const std::string& mechanicKey, bool state) override;
    bool GetMechanicState(const std::string& mechanicKey) const override;

    // Works out every switch from the saved progress.
    void ValidateEachMechanicState();
    // The threshold that counts for a switch: the first remote entry of its key, else its own.
    int ThresholdOf(const ModularMechanic& mechanic) const;

    // For tests: the switches and the remote entries to work with instead of the loaded ones.
    void SetData(std::vector<std::shared_ptr<ModularMechanic>> mechanics,
                 std::vector<RemoteConfig::ModularMechanicRemoteData> remote) {
        _modularMechanicData = std::move(mechanics);
        _modularMechanicsRemoteData = std::move(remote);
    }

private:
    void HandleLevelEndTransitionFinished(Gameplay::Events::LevelEndTransitionFinishedEvent*);
    ModularMechanic* Find(const std::string& mechanicKey) const;

    std::vector<std::shared_ptr<ModularMechanic>> _modularMechanicData;
    std::vector<RemoteConfig::ModularMechanicRemoteData> _modularMechanicsRemoteData;
    bool _listening = false;
};

}  // namespace Voredude::Idle
