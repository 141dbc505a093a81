#pragma once
#include <vector>

#include "level/workstations/IWorkstation.h"

namespace Voredude::Gameplay::Workstations {

// The instances of one workstation kind in a level scene; a station's position is its instance
// number, which decides whether it is active at a level.
struct WorkstationGroup {
    std::vector<IWorkstation*> Workstations;
};

}  // namespace Voredude::Gameplay::Workstations
