/*
 * Works through a pet's services one at a time: Setup fills the queue, and each serviced or
 * skipped entry makes the next one current until the queue is empty. Payment counters change only
 * in HandleServiced, using the patience level at that moment. The patience object is kept by
 * pointer and must outlive its use here.
 */
#include "level/rules/pets/services/PetServices.h"

#include <cmath>

#include "level/pets/ServiceType.h"
#include "level/rules/pets/PetPatience.h"
#include "level/rules/pets/PetPatienceLevel.h"

namespace Voredude::Gameplay::Pets {

bool PetServices::NeedsService(const ServiceType* serviceType) const {
    return _currentService != nullptr && serviceType == _currentService;
}

void PetServices::Setup(const std::vector<const ServiceType*>& services, PetPatience& petPatience) {
    _patience = &petPatience;
    _services.assign(services.begin(), services.end());
    for (const ServiceType* service : services) {
        if (service != nullptr && !service->IsWishService()) ++_totalNonWishServices;
    }
    _totalCost = 0;
    _hearts = 0;
    // An empty list raises OnAllServicesFinished right here, so listeners must be connected before
    // Setup.
    MoveToNextService();
}

int PetServices::Prize(float prizeMultiplier, int serviceCost) {
    const float prize = prizeMultiplier * static_cast<float>(serviceCost);
    // The default floating-point rounding mode rounds halves to even.
    return static_cast<int>(std::nearbyintf(prize));
}

void PetServices::HandleServiced(const ServiceType* serviceType, int serviceCost) {
    if (!NeedsService(serviceType)) return;
    PetPatienceLevel* level = _patience != nullptr ? _patience->CurrentPatienceLevel() : nullptr;
    const bool awardsHeart = level != nullptr && level->AwardsHeart();
    if (awardsHeart) ++_hearts;
    const int prize = Prize(level != nullptr ? level->PrizeMultiplier() : 1.0f, serviceCost);
    _totalCost += serviceCost;
    // At cost 10, a multiplier of 1.5 adds 10 to the total and 5 to the bonus; a multiplier of 0.5
    // still adds 10 and takes nothing off the bonus.
    if (prize > serviceCost) _heartBonusCoins += prize - serviceCost;
    MoveToNextService();
    // The queue has already moved on, so listeners must use the passed service type, not
    // CurrentService. After the last service, OnAllServicesFinished comes before this signal.
    _onServiceFinished.Emit(serviceType, awardsHeart);
}

void PetServices::MoveToNextService() {
    if (!_services.empty()) {
        _currentService = _services.front();
        _services.pop_front();
        _onCurrentServiceChanged.Emit(_currentService);
        return;
    }
    _currentService = nullptr;
    _onAllServicesFinished.Emit();
}

}  // namespace Voredude::Gameplay::Pets
