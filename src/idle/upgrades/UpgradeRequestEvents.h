#pragma once
// The upgrade catalogue's requests to the timed upgrades. Each names the station's data set and
// the shop whose catalogue is shown. `Paid` is what the catalogue charged for the request (the
// upgrade cost, the instant-delivery cost, nothing for an advertisement): a request the upgrades
// cannot carry out gives it back, so a purchase is never paid for nothing.
#include <memory>
#include <string>

#include "core/KVEvent.h"
#include "economy/currencies/Cost.h"

namespace Voredude::Gameplay::Workstations {
class WorkstationDataSet;
}

namespace Voredude::Idle::Events {

class UpgradeRequestEvent : public PetShopEvent {
public:
    UpgradeRequestEvent(std::shared_ptr<const Gameplay::Workstations::WorkstationDataSet> dataSet,
                        std::string petShopKey, Currencies::Cost paid = {})
        : _dataSet(std::move(dataSet)), _petShopKey(std::move(petShopKey)), _paid(std::move(paid)) {}
    const std::shared_ptr<const Gameplay::Workstations::WorkstationDataSet>& DataSet() const {
        return _dataSet;
    }
    const std::string& PetShopKey() const { return _petShopKey; }
    const Currencies::Cost& Paid() const { return _paid; }

private:
    std::shared_ptr<const Gameplay::Workstations::WorkstationDataSet> _dataSet;
    std::string _petShopKey;
    Currencies::Cost _paid;
};

// The upgrade cost of the next level was paid.
class UpgradePurchasedEvent : public UpgradeRequestEvent {
public:
    using UpgradeRequestEvent::UpgradeRequestEvent;
};
// A rewarded advertisement for the running delivery was watched to its end.
class UpgradeBoostRequestEvent : public UpgradeRequestEvent {
public:
    using UpgradeRequestEvent::UpgradeRequestEvent;
};
// The instant-delivery cost of the next level was paid.
class UpgradeInstantDeliveryRequestEvent : public UpgradeRequestEvent {
public:
    using UpgradeRequestEvent::UpgradeRequestEvent;
};

}  // namespace Voredude::Idle::Events
