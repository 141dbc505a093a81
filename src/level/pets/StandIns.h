#pragma once
// Stand-ins for types the pets need from parts of the level that have not published them
// yet: the client's pet-owner marker and the task performer. They sit in a namespace of their
// own so that they can never clash with the real types, carry only what the pets use, and are
// replaced by the real ones when those land.
#include "core/Stat.h"

namespace Voredude::Gameplay::Pets::StandIns {

// Marker of a client's scene object: only such a carrier may take a checked-out pet.
class IPetOwner {
public:
    virtual ~IPetOwner() = default;
};

// Anything that performs tasks (workers, recuperation tables): its performance stat.
class ITaskPerformer {
public:
    virtual ~ITaskPerformer() = default;
    virtual Voredude::Stat& Performance() = 0;
};

}  // namespace Voredude::Gameplay::Pets::StandIns
