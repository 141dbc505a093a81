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
    const ServiceType* CurrentService() const override { return _currentService; }
    int TotalServicesCost() const override { return _totalCost; }
    int HeartBonusCoins() const override { return _heartBonusCoins; }
    int TotalNonWishServices() const override { return _totalNonWishServices; }
    int Hearts() const override { return _hearts; }
    bool NeedsAnyServices() const override { return _currentService != nullptr; }
    bool NeedsService(const ServiceType* serviceType) const override;
    void HandleServiced(const ServiceType* serviceType, int serviceCost) override;

    engine::Signal<const ServiceType*, bool>& OnServiceFinished() override { return _onServiceFinished; }
    engine::Signal<const ServiceType*>& OnCurrentServiceChanged() override {
        return _onCurrentServiceChanged;
    }
    engine::Signal<>& OnAllServicesFinished() override { return _onAllServicesFinished; }
    void Setup(const std::vector<const ServiceType*>& services, PetPatience& petPatience) override;
    void SkipService() override { MoveToNextService(); }

    // Multiplier times cost in single precision, rounded to nearest with halves to even.
    static int Prize(float prizeMultiplier, int serviceCost);

private:
    void MoveToNextService();

    engine::Signal<const ServiceType*, bool> _onServiceFinished;
    engine::Signal<const ServiceType*> _onCurrentServiceChanged;
    engine::Signal<> _onAllServicesFinished;
    std::deque<const ServiceType*> _services;
    const ServiceType* _currentService = nullptr;
    PetPatience* _patience = nullptr;
    int _totalCost = 0;
    int _heartBonusCoins = 0;
    int _totalNonWishServices = 0;
    int _hearts = 0;
};

}  // namespace Voredude::Gameplay::Pets
