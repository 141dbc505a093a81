#pragma once
// The queue of services one pet wants during a level and the counters its client pays from.
// A component of every pet template; the pet entity finds it as IServiceable.
#include <deque>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "level/rules/pets/services/IServiceable.h"

namespace Voredude::Gameplay::Pets {

class PetServices : public engine::Behaviour, public IServiceable {
public:
    const ServiceType* CurrentService() const override;
    int TotalServicesCost() const override;
    int HeartBonusCoins() const override;
    int TotalNonWishServices() const override;
    int Hearts() const override;
    bool NeedsAnyServices() const override;
    bool NeedsService(const ServiceType* serviceType) const override;
    void HandleServiced(const ServiceType* serviceType, int serviceCost) override;

    engine::Signal<const ServiceType*, bool>& OnServiceFinished() override;
    engine::Signal<const ServiceType*>& OnCurrentServiceChanged() override;
    engine::Signal<>& OnAllServicesFinished() override;
    void Setup(const std::vector<const ServiceType*>& services, PetPatience& petPatience) override;
    void SkipService() override;
};

}  // namespace Voredude::Gameplay::Pets
