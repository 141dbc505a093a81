#pragma once
// The starter bundle's offer windows, for the screens that sell it: while the discount runs
// they sell the discounted product, afterwards the base one.
#include <string>

#include "engine/core/DateTime.h"

namespace Voredude::Idle {

class IStarterBundleService {
public:
    virtual ~IStarterBundleService() = default;
    virtual const std::string& BaseOfferId() const = 0;
    virtual const std::string& DiscountedOfferId() const = 0;
    virtual bool IsBundleOfferActive() = 0;
    virtual bool IsDiscountActive() = 0;
    virtual engine::TimeSpan GetDiscountTimeLeft() const = 0;
    virtual std::string GetDiscountTimeLeftText() const = 0;
};

}  // namespace Voredude::Idle
