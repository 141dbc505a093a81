#pragma once
// The offers' services the bundles' show conditions and the offer screens ask: the milestone
// bundle (the current offer by the level reached) and the welcome-back bundle (after an absence).
#include <string>

namespace Voredude::Idle {

class IMilestoneBundleService {
public:
    virtual ~IMilestoneBundleService() = default;
    virtual const std::string& CurrentOfferId() = 0;
    virtual bool IsBundleOfferActive() = 0;
};

class IWelcomeBackService {
public:
    virtual ~IWelcomeBackService() = default;
    virtual std::string GetCurrentOfferId() const = 0;
    virtual bool IsBundleOfferActive() const = 0;
};

}  // namespace Voredude::Idle
