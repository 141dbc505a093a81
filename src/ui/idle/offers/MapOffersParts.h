/*
 * Defines the state behind MapOffers' pointer, so that users of MapOffers.h do not pull in the
 * managers' headers.
 */
#pragma once
// The managers MapOffers owns.
#include <functional>

#include "economy/offers/OfferManagers.h"
#include "economy/welcomeback/WelcomeBackManager.h"
#include "ui/idle/offers/MapOffers.h"
#include "ui/idle/offers/RatingScreens.h"

namespace Voredude::Offers {

struct MapOffers::Parts {
    Idle::StarterBundle::StarterBundleOfferManager starter;
    Idle::MilestoneBundles::MilestoneBundlesManager milestone;
    Idle::WelcomeBack::WelcomeBackManager welcomeBack;
    Idle::UI::RateUsManager rateUs;
    std::function<int()> totalCompleted;
    // True from the end of Setup until Dispose.
    bool ready = false;
    bool starterReady = false;
};

}  // namespace Voredude::Offers
