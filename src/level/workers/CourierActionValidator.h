#pragma once
// Whether the courier may pick a pet up now: some station container could take it, or the pet
// needs nothing more. Not consulted by the order flow.
#include <vector>

namespace Voredude::Gameplay {
class IPetContainer;
}
namespace Voredude::Gameplay::Pets {
class Pet;
}
namespace Voredude::Gameplay::Workstations {
class IWorkstation;
}

namespace Voredude::Gameplay::Workers {

class CourierActionValidator {
public:
    explicit CourierActionValidator(const std::vector<Workstations::IWorkstation*>& workstations);
    bool CanPickUp(Pets::Pet* pet);

private:
    std::vector<IPetContainer*> _allContainers;
    std::vector<IPetContainer*> _availableContainers;
};

}  // namespace Voredude::Gameplay::Workers
