/*
 * Tells the engine's asset registry how to build the economy's designer data from JSON. Each
 * registration pairs a type's own AssetType name with a callback that hands the parsed JSON to
 * that type's FromJson, so the parsing rules stay with the types and this code only connects them.
 * It has to run before the bundles holding these types are loaded.
 */
#include "economy/EconomyAssetTypes.h"

#include "economy/admilestones/AdMilestonesProgressData.h"
#include "economy/boosters/Booster.h"
#include "economy/dailybonus/DailyLoginBonusData.h"
#include "economy/milestones/CustomGiftMilestones.h"
#include "economy/rewards/Gift.h"
#include "economy/rewards/RewardGenerator.h"
#include "economy/rewards/RewardKinds.h"
#include "economy/welcomeback/WelcomeBackManager.h"
#include "engine/bundles/AssetTypeRegistry.h"

namespace Voredude::Economy {

// A new asset type stored in one of these bundles needs its registration added here, with the
// AssetType name its data uses.
void EconomyAssetTypes::Register() {
    using namespace Idle::Rewards;
    // Boosters register their own asset types, so changes to that set belong in Booster.
    Boosters::Booster::RegisterAssetTypes();
    engine::RegisterJsonAssetType<Reward>(Reward::AssetType,
                                          [](const nlohmann::json& j) { return Reward::FromJson(j); });
    // Each reward kind is registered under its own concrete type and name, separately from Reward.
    engine::RegisterJsonAssetType<MultipleCurrencyReward>(
        MultipleCurrencyReward::AssetType,
        [](const nlohmann::json& j) { return MultipleCurrencyReward::FromJson(j); });
    engine::RegisterJsonAssetType<RewardGenerator>(
        RewardGenerator::AssetType, [](const nlohmann::json& j) { return RewardGenerator::FromJson(j); });
    engine::RegisterJsonAssetType<RemoteCurrencyRewardType>(
        RemoteCurrencyRewardType::AssetType,
        [](const nlohmann::json& j) { return RemoteCurrencyRewardType::FromJson(j); });
    engine::RegisterJsonAssetType<RemoteRewardType>(
        RemoteRewardType::AssetType, [](const nlohmann::json& j) { return RemoteRewardType::FromJson(j); });
    engine::RegisterJsonAssetType<Gift>(Gift::AssetType,
                                        [](const nlohmann::json& j) { return Gift::FromJson(j); });
    // IdleScreenAdPlacementGift::ShippedAdGift loads GiftTypes from the "rewards" bundle to find
    // the ad gift, so it relies on this entry.
    engine::RegisterJsonAssetType<GiftTypes>(GiftTypes::AssetType,
                                             [](const nlohmann::json& j) { return GiftTypes::FromJson(j); });
    engine::RegisterJsonAssetType<Idle::Milestones::CustomGiftMilestones>(
        Idle::Milestones::CustomGiftMilestones::AssetType,
        [](const nlohmann::json& j) { return Idle::Milestones::CustomGiftMilestones::FromJson(j); });
    engine::RegisterJsonAssetType<Idle::DailyLoginBonus::DailyLoginBonusData>(
        Idle::DailyLoginBonus::DailyLoginBonusData::AssetType,
        [](const nlohmann::json& j) { return Idle::DailyLoginBonus::DailyLoginBonusData::FromJson(j); });
    engine::RegisterJsonAssetType<Idle::OneAdOneHc::AdMilestonesProgressData>(
        Idle::OneAdOneHc::AdMilestonesProgressData::AssetType,
        [](const nlohmann::json& j) { return Idle::OneAdOneHc::AdMilestonesProgressData::FromJson(j); });
    engine::RegisterJsonAssetType<Idle::WelcomeBack::WelcomeBackData>(
        Idle::WelcomeBack::WelcomeBackData::AssetType,
        [](const nlohmann::json& j) { return Idle::WelcomeBack::WelcomeBackData::FromJson(j); });
}

}  // namespace Voredude::Economy
