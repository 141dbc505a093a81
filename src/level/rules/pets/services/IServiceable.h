#pragma once
// A pet's wanted services as the rest of the level sees them: the current service, the
// counters the client's payment is computed from, and the hand-over of a done service. The
// pet entity also drives the queue through the operations after the counters.
#include <vector>

#include "engine/core/Signal.h"

namespace Voredude::Gameplay {
class ServiceType;
}

namespace Voredude::Gameplay::Pets {

class PetPatience;

class IServiceable {
public:
    virtual ~IServiceable() = default;

    // The service the pet wants now, or nullptr.
    virtual const ServiceType* CurrentService() const = 0;
    virtual int TotalServicesCost() const = 0;
    virtual int HeartBonusCoins() const = 0;
    virtual int TotalNonWishServices() const = 0;
    virtual int Hearts() const = 0;
    // A current service exists.
    virtual bool NeedsAnyServices() const = 0;
    // serviceType is the current service.
    virtual bool NeedsService(const ServiceType* serviceType) const = 0;
    // Counts the current service as done (ignored for any other service type).
    virtual void HandleServiced(const ServiceType* serviceType, int serviceCost) = 0;

    // (service type, heart awarded): a wanted service was done.
    virtual engine::Signal<const ServiceType*, bool>& OnServiceFinished() = 0;
    // The next wanted service became current.
    virtual engine::Signal<const ServiceType*>& OnCurrentServiceChanged() = 0;
    // No wanted service remains.
    virtual engine::Signal<>& OnAllServicesFinished() = 0;
    // Queues the services in order and makes the first current (raising OnCurrentServiceChanged).
    virtual void Setup(const std::vector<const ServiceType*>& services, PetPatience& petPatience) = 0;
    // Moves on to the next wanted service without payment.
    virtual void SkipService() = 0;
};

}  // namespace Voredude::Gameplay::Pets
