#pragma once
// A stand-in for the advertisement service, which the advertising subsystem owns and has not
// built yet: only the operation the reward button calls. The views reach it through
// ViewKitContracts.h, the one place to point at the real type when it lands.
#include <functional>
#include <string>

namespace Voredude::ViewKitStandIns {

// No service stands behind this yet: callers find none registered and skip the advertisement.
class IAdvertisementService {
public:
    virtual ~IAdvertisementService() = default;
    virtual void ShowRewardedAd(const std::string& placementId, std::function<void()> completed,
                                std::function<void()> failed, bool bypassCooldown) = 0;
};

}  // namespace Voredude::ViewKitStandIns
