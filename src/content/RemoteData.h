#pragma once
// The game's remote value classes that do not belong to one workstation: what a remote key's
// JSON text is read into. A member the JSON leaves out keeps the value given here (or, when
// read over a local default, the default's value). Each renders itself with ToString().
#include <string>
#include <vector>

#include "content/RemoteJsonReader.h"

namespace Voredude::RemoteConfig {

#define VOREDUDE_REMOTE_TO_STRING                                        \
    std::string ToString() const {                                       \
        return ZizivodiVuruv::Firebase::RemoteJsonReader::ToText(*this); \
    }

// "Client" (remote only).
struct ClientRemoteData {
    float BasePatience = 20;
    float CheckoutSpeedMultiplier = 1;
    template <typename V>
    void VisitMembers(V& v) {
        v("BasePatience", BasePatience);
        v("CheckoutSpeedMultiplier", CheckoutSpeedMultiplier);
    }
    VOREDUDE_REMOTE_TO_STRING
};

// "RateUsConfig".
struct RateUsRemoteData {
    int FirstTrigger = 25;
    int TriggerInterval = 60;
    template <typename V>
    void VisitMembers(V& v) {
        v("FirstTrigger", FirstTrigger);
        v("TriggerInterval", TriggerInterval);
    }
    VOREDUDE_REMOTE_TO_STRING
};

// One entry of "ModularMechanics" (read as a list).
struct ModularMechanicRemoteData {
    std::string Id;
    int EnableAfterLevel = 0;
    template <typename V>
    void VisitMembers(V& v) {
        v("Id", Id);
        v("EnableAfterLevel", EnableAfterLevel);
    }
    VOREDUDE_REMOTE_TO_STRING
};

// "WelcomeBackBundle".
struct WelcomeBackRemoteData {
    struct BundleOffers {
        std::string Id;
        std::string PetShopKey;
        int EnableAfterLevel = 0;
        template <typename V>
        void VisitMembers(V& v) {
            v("Id", Id);
            v("PetShopKey", PetShopKey);
            v("EnableAfterLevel", EnableAfterLevel);
        }
        VOREDUDE_REMOTE_TO_STRING
    };
    std::vector<BundleOffers> Offers;
    int DurationInMinutes = 1440;
    template <typename V>
    void VisitMembers(V& v) {
        v("Offers", Offers);
        v("DurationInMinutes", DurationInMinutes);
    }
    VOREDUDE_REMOTE_TO_STRING
};

// "MilestoneBundles".
struct MilestoneBundlesRemoteData {
    struct BundleOffers {
        std::string Id;
        std::string PetShopKey;
        int EnableAfterlevel = 0;  // lower-case l, as the JSON has it; read without regard to case
        template <typename V>
        void VisitMembers(V& v) {
            v("Id", Id);
            v("PetShopKey", PetShopKey);
            v("EnableAfterlevel", EnableAfterlevel);
        }
        VOREDUDE_REMOTE_TO_STRING
    };
    std::vector<BundleOffers> Offers;
    int DurationInMinutes = 60;
    template <typename V>
    void VisitMembers(V& v) {
        v("Offers", Offers);
        v("DurationInMinutes", DurationInMinutes);
    }
    VOREDUDE_REMOTE_TO_STRING
};

// "Shop_{0:D3}_Hotel_{1:D3}".
struct HotelRemoteData {
    int Slots = 1;
    int SecondsBetweenEachClientSpawn = 1800;
    int SecondsTillCheckOut = 86400;
    int StayRewardCoins = 0;
    int UpgradeCostGems = 99;
    template <typename V>
    void VisitMembers(V& v) {
        v("Slots", Slots);
        v("SecondsBetweenEachClientSpawn", SecondsBetweenEachClientSpawn);
        v("SecondsTillCheckOut", SecondsTillCheckOut);
        v("StayRewardCoins", StayRewardCoins);
        v("UpgradeCostGems", UpgradeCostGems);
    }
    VOREDUDE_REMOTE_TO_STRING
};

// "Shop_{0:D3}_GiftLevels".
struct GiftLevelsRemoteData {
    std::vector<int> Levels;
    template <typename V>
    void VisitMembers(V& v) {
        v("Levels", Levels);
    }
    VOREDUDE_REMOTE_TO_STRING
};

struct GiftRewardRemoteData {
    std::string Id;
    int Amount = 0;
    template <typename V>
    void VisitMembers(V& v) {
        v("Id", Id);
        v("Amount", Amount);
    }
    VOREDUDE_REMOTE_TO_STRING
};

// "Shop_{0:D3}_Gift_{1:D3}". The reward lists start empty, never missing.
struct GiftRemoteData {
    bool IsRandom = false;
    bool IsBig = false;
    std::vector<GiftRewardRemoteData> CurrencyRewardList;
    std::vector<GiftRewardRemoteData> RewardList;
    template <typename V>
    void VisitMembers(V& v) {
        v("IsRandom", IsRandom);
        v("IsBig", IsBig);
        v("CurrencyRewardList", CurrencyRewardList);
        v("RewardList", RewardList);
    }
    VOREDUDE_REMOTE_TO_STRING
};

struct PetAppearanceRemoteData {
    std::string Id;
    int UnlockedAtLevel = 0;
    template <typename V>
    void VisitMembers(V& v) {
        v("Id", Id);
        v("UnlockedAtLevel", UnlockedAtLevel);
    }
    VOREDUDE_REMOTE_TO_STRING
};

// pet-shop key + "_PetAppearances".
struct ListOfPetAppearancesRemoteData {
    std::vector<PetAppearanceRemoteData> AppearanceList;
    template <typename V>
    void VisitMembers(V& v) {
        v("AppearanceList", AppearanceList);
    }
    VOREDUDE_REMOTE_TO_STRING
};

}  // namespace Voredude::RemoteConfig
