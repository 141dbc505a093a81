/*
 * Supplies the text that callers pass as the transaction source of a wallet change. The wallet
 * hands it on unchanged to its analytics, which send it as "transaction_source".
 */
#pragma once
// The transaction sources a wallet change names.
#include <string>

namespace Voredude::Currencies {

// The value, not the constant's name, is what gets reported, and the two can differ in case, as in
// QaTools and "QATools". Editing a value therefore changes the reported source.
struct CurrencyLocation {
    static constexpr const char* AchievementReward = "AchievementReward";
    static constexpr const char* HotelCheckoutPayment = "HotelCheckoutPayment";
    static constexpr const char* LoginBonus = "LoginBonus";
    static constexpr const char* StarterBundle = "StarterBundle";
    static constexpr const char* StruggleBundle = "StruggleBundle";
    static constexpr const char* LevelReward = "LevelReward";
    static constexpr const char* QaTools = "QATools";
    static constexpr const char* Iap = "IAP";
    static constexpr const char* DailyLogin = "DailyLogin";
    static constexpr const char* LevelMilestoneReached = "LevelMilestoneReached";
    static constexpr const char* MilestoneBundle = "MilestoneBundle";
    static constexpr const char* WelcomeBack = "WelcomeBack";
    static constexpr const char* WelcomeBackBundle = "WelcomeBackBundle";
    static constexpr const char* WelcomeBackAdPlacementGift = "WelcomeBackAdPlacementGift";
    static constexpr const char* PetShopCompleted = "PetShopCompleted";
    static constexpr const char* OneAdOneHc = "OneAdOneHC";

    // Gives each placement its own source: "shop" becomes "RewardedAd_shop", and an empty id
    // leaves the bare prefix.
    static std::string RewardedAd(const std::string& placementId) { return "RewardedAd_" + placementId; }
};

}  // namespace Voredude::Currencies
