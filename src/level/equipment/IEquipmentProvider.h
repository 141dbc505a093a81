#pragma once
// A station that equips workers (the utility locker).
namespace Voredude::Gameplay::Workstations {
class GameplayTask;
}

namespace Voredude::Gameplay {

class IHasEquipments;

class IEquipmentProvider {
public:
    virtual ~IEquipmentProvider() = default;
    // The task that equips.
    virtual Workstations::GameplayTask* Task() = 0;
    // Names who is to be equipped.
    virtual void RequestEquipment(IHasEquipments* subject) = 0;
};

}  // namespace Voredude::Gameplay
