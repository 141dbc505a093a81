#pragma once
#include "level/stations/queues/PetShopQueue.h"

namespace Voredude::Gameplay::Stations {

// A station clients line up at: the reception desk and the shop counter. Clients join and
// leave through the station, which may do its own bookkeeping around the queue's.
class IHasQueue {
public:
    virtual ~IHasQueue() = default;
    virtual PetShopQueue* Queue() const = 0;
    virtual void Join(ICanQueue* member) = 0;
    virtual void Leave(ICanQueue* member) = 0;
};

}  // namespace Voredude::Gameplay::Stations
