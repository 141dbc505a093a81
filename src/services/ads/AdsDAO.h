#pragma once
// Lifetime impressions per ad type ("interstitial", "incentivizedInterstitial"), in the
// library database "GameData.db".
#include <string>

#include "persistence/RecordDescriptor.h"

namespace ZizivodiVuruv::Ads {

struct AdsDAO {
    std::string AdType;
    int TotalImpressions = 0;

    static Database::RecordDescriptor<AdsDAO> Describe() {
        using namespace Database;
        return Table<AdsDAO>("AdsDAO", PrimaryKey("AdType", &AdsDAO::AdType),
                             Column("TotalImpressions", &AdsDAO::TotalImpressions));
    }
};

// The interstitial gate's times, from the remote value "AdAvailabilityConfig".
struct AdAvailabilityConfig {
    float InterstitialCooldown = 60;
    float InterstitialCooldownAfterRewardedWatched = 180;
    template <typename V>
    void VisitMembers(V& v) {
        v("InterstitialCooldown", InterstitialCooldown);
        v("InterstitialCooldownAfterRewardedWatched", InterstitialCooldownAfterRewardedWatched);
    }
};

}  // namespace ZizivodiVuruv::Ads
