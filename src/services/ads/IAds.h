#pragma once
// The ad mediation as the game uses it: its start and the player's consent, whether an ad of
// each kind is ready, loading and showing them, and muting their sound.
#include <functional>
#include <string>

#include "engine/core/TaskFwd.h"

namespace ZizivodiVuruv::Ads {

class IAds {
public:
    virtual ~IAds() = default;
    // Stores the answer and hands it to the SDK (consent, and do-not-sell as its opposite),
    // at once when the SDK is initialised, else as soon as it reports itself initialised.
    // Never waits.
    virtual void SetUserConsent(bool userConsent) = 0;
    virtual bool HasInterstitialAvailable() = 0;
    virtual bool HasRewardedAvailable() = 0;
    virtual void LoadRewardedAd() = 0;
    // The callback runs exactly once, also when nothing could be shown. Answers whether the
    // interstitial went on screen.
    virtual bool ShowInterstitial(const std::string& placementId, std::function<void()> callback,
                                  bool bypassImpressionCheck) = 0;
    // The callback runs exactly once: true when the ad was watched to its reward, false when it
    // was skipped, could not be shown or never reported its end within the time limit.
    virtual void ShowRewarded(const std::string& placementId, std::function<void(bool)> callback) = 0;
    // Mutes or unmutes the sound of the ads.
    virtual void SetMuted(bool muted) = 0;
    virtual void Dispose() {}

    virtual bool UserConsent() const = 0;
    virtual bool IsInitialized() const = 0;
};

}  // namespace ZizivodiVuruv::Ads
