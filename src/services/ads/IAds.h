#pragma once
// What start-up and the consent screen need of the ad mediation: its start, the wait for it,
// and the player's consent.
#include "engine/core/Task.h"

namespace ZizivodiVuruv::Ads {

class IAds {
public:
    virtual ~IAds() = default;
    // Stores the answer and hands it to the SDK (consent, and do-not-sell as its opposite),
    // at once when the SDK is initialised, else as soon as it reports itself initialised.
    // Never waits.
    virtual void SetUserConsent(bool userConsent) = 0;
    virtual bool UserConsent() const = 0;
    virtual bool IsInitialized() const = 0;
};

}  // namespace ZizivodiVuruv::Ads
