#pragma once
// The feature switches of the game by key: on once the completed levels of a switch's pet shop
// reach its threshold. A key that no switch has is logged as "Can't find corresponding item,
// make sure the mechanicKey is correct" and answered as off.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TaskFwd.h"

namespace Voredude {

class ModularMechanic;

class IModularMechanicService {
public:
    virtual ~IModularMechanicService() = default;
    virtual const std::vector<std::shared_ptr<ModularMechanic>>& ModularMechanicData() const = 0;
    virtual engine::Task<> Setup() = 0;
    virtual bool TryGetMechanicData(const std::string& mechanicKey, ModularMechanic*& mechanic) const = 0;
    virtual void ToggleMechanic(const std::string& mechanicKey, bool state) = 0;
    virtual bool GetMechanicState(const std::string& mechanicKey) const = 0;
};

}  // namespace Voredude
