#pragma once
// The game's one entry to advertisements: rewarded ads per placement with a cooldown that
// survives restarts, and interstitials behind the mediation's own gate.
#include <functional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Signal.h"

namespace Voredude::Advertisement {

class IAdvertisementService {
public:
    virtual ~IAdvertisementService() = default;
    // Raised just before an ad is asked for, and after its outcome was handled.
    virtual engine::Signal<>& OnAdStarted() = 0;
    virtual engine::Signal<>& OnAdFinished() = 0;
    virtual bool CooldownActive(const std::string& placementId) = 0;
    virtual int HardCurrencyRewardAmount() const = 0;
    virtual int GameplayCurrencyBonusMultiplier() const = 0;
    virtual int TotalCooldown() const = 0;
    // The time left of the placement's cooldown (negative once over); zero for a placement
    // that never started one.
    virtual engine::TimeSpan CooldownRemainingTime(const std::string& placementId) = 0;
    // A placement on cooldown (unless bypassed) answers nothing; no ad ready sends
    // InternetConnectionLostEvent and answers nothing; otherwise exactly one callback runs.
    virtual void ShowRewardedAd(const std::string& placementId, std::function<void()> completeCallback,
                                std::function<void()> failedCallback, bool bypassCooldown) = 0;
    virtual void ShowInterstitialAd(const std::string& placementId,
                                    std::function<void()> completeCallback) = 0;
    virtual void SetAudioEnabled(bool enabled) = 0;
    virtual void ResetCooldown() = 0;
};

}  // namespace Voredude::Advertisement
