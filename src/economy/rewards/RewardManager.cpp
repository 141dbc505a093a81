/*
 * Fills a pet shop's milestone track with gifts and hands them out as levels are won. Setup loads
 * the gift templates and custom milestones and must come before a shop is loaded, since
 * HandlePetShopLoaded builds the gifts from them. That call also remembers the track, which
 * TryRewardPlayer later searches for the gift of the current level. Gifts whose ids are still
 * pending in the save are generated and announced again once the track is complete.
 */
#include "economy/rewards/RewardManager.h"

#include "content/BundleResources.h"
#include "content/RemoteData.h"
#include "core/GameServices.h"
#include "economy/EconomyAssetTypes.h"
#include "economy/RemoteValues.h"
#include "economy/SaveModules.h"
#include "economy/currencies/CurrencyLocation.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "economy/milestones/CustomGiftMilestones.h"
#include "economy/milestones/MilestoneManager.h"
#include "economy/rewards/Gift.h"
#include "economy/rewards/RewardSaveData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "idle/analytics/RewardsAnalytics.h"
#include "services/analytics/hub/IAnalyticsService.h"

namespace Voredude::Idle::Rewards {

using ServiceLocator::GameServices;
using ZizivodiVuruv::AssetBundleSimplified::BundleResources;

RewardManager::RewardManager() = default;

RewardManager::~RewardManager() {
    Dispose();
}

// Missing or unreadable gift data is logged and does not stop the setup: the manager is registered
// anyway, and the steps that need the data skip their work.
void RewardManager::Setup(LevelIndexSource currentLevelIndex) {
    // Comes before the loads below, which read assets of these economy types.
    Economy::EconomyAssetTypes::Register();
    _levelStarter = std::move(currentLevelIndex);
    try {
        _customGiftMilestones = BundleResources::LoadAsset<Milestones::CustomGiftMilestones>(
            Milestones::CustomGiftMilestones::MilestonesBundleName,
            Milestones::CustomGiftMilestones::AssetName);
        auto types = BundleResources::LoadAllAssets<GiftTypes>(BundleName);
        if (!types.empty()) _giftTypes = types.front();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[RewardManager] The gifts cannot be read: ") + e.what());
    }
    if (!_giftTypes)
        engine::Log::Error(
            "[RewardManager] The bundle \"rewards\" holds no gift types; remote gifts are left out");
    GameServices::RegisterService<IRewardManager>(this);
    _registered = true;
    // A second Setup without a Dispose keeps the existing analytics object, so it is not
    // registered with the hub twice.
    if (!_analytics) {
        _analytics = std::make_unique<Analytics::RewardsAnalytics>();
        if (auto* hub = GameServices::GetService<Voredude::Analytics::IAnalyticsService>())
            hub->RegisterEvent(*_analytics);
    }
}

// Can be called repeatedly, and the destructor calls it too. The service is deregistered only
// while it is still this manager, so one registered later in its place stays.
void RewardManager::Dispose() {
    if (_registered && GameServices::GetService<IRewardManager>() == this)
        GameServices::DeregisterService<IRewardManager>();
    _registered = false;
    _activeTrack = nullptr;
    if (_analytics) {
        // Must precede the reset, as the hub was given a reference to this object.
        if (auto* hub = GameServices::GetService<Voredude::Analytics::IAnalyticsService>())
            hub->UnregisterEvent(*_analytics);
        _analytics.reset();
    }
}

void RewardManager::HandlePetShopLoaded(int shopIndex, const std::string& petShopKey,
                                        Milestones::MilestoneTrack& track) {
    // A shop loaded a second time in one run gets its gift milestones once, not twice.
    std::erase_if(track, [](const auto& m) {
        return m && m->Type() == Milestones::PetShopMilestone::MilestoneType::GIFT;
    });
    // Not owned: the caller's track must outlive its use here, until another shop is loaded or
    // Dispose clears the pointer.
    _activeTrack = &track;
    // Remote keys count shops from 1, so index 0 reads shop 1. Pending gifts come last because
    // they are looked up in the track the two steps before them fill.
    SetRemoteConfigGifts(shopIndex + 1, track);
    SetCustomMilestones(petShopKey, track);
    RewardPendingGifts(track);
}

void RewardManager::SetRemoteConfigGifts(int shopId, Milestones::MilestoneTrack& track) {
    // The number is padded to three digits: shop 4 reads "Shop_004_GiftLevels", and its gift of
    // level 12 reads "Shop_004_Gift_012".
    auto levels = Economy::RemoteValue<RemoteConfig::GiftLevelsRemoteData>(
        engine::Format("Shop_{0:D3}_GiftLevels", shopId));
    if (!levels || levels->Levels.empty()) return;
    for (int level : levels->Levels) {
        auto record = Economy::RemoteValue<RemoteConfig::GiftRemoteData>(
            engine::Format("Shop_{0:D3}_Gift_{1:D3}", shopId, level));
        // A listed level without its own record gets no gift; the other levels go on.
        if (!record) continue;
        const auto& templ =
            _giftTypes ? (record->IsBig ? _giftTypes->BigGift() : _giftTypes->SmallGift()) : nullptr;
        if (!templ) {
            engine::Log::Error("[RewardManager] No gift template for the gift of level " +
                               std::to_string(level));
            continue;
        }
        // Cloned so that the remote data of one level does not reach the template or another
        // level's gift. A random gift keeps what the template brings.
        auto gift = templ->Clone();
        if (!record->IsRandom) gift->SetRemoteData(*record);
        track.push_back(std::make_shared<Milestones::GiftMilestone>(std::move(gift), level));
    }
}

void RewardManager::SetCustomMilestones(const std::string& petShopKey, Milestones::MilestoneTrack& track) {
    if (!_customGiftMilestones) return;
    for (const auto& shop : _customGiftMilestones->GiftMilestones()) {
        // Only the first entry with the shop's key is used; its milestones are appended behind the
        // remote ones.
        if (shop.PetShopId != petShopKey) continue;
        track.insert(track.end(), shop.GiftMilestones.begin(), shop.GiftMilestones.end());
        return;
    }
}

void RewardManager::RewardPendingGifts(Milestones::MilestoneTrack& track) {
    auto* pending = Economy::CurrentSaveModule<SaveService::RewardSaveData>();
    if (!pending) return;
    const auto ids = pending->PendingRewards();  // as they are now: each entry is visited once
    for (const auto& entry : ids) {
        std::shared_ptr<Gift> gift;
        // Ids that this track does not know stay in the save untouched. An id pending twice is
        // handled twice.
        if (!Milestones::MilestoneManager::TryGetGift(&track, entry.Id, gift)) continue;
        gift->GenerateGiftRewards();
        gift->AnnounceAgain(LevelMilestoneReached);
    }
}

void RewardManager::AwardCoins(int earnedCoins) {
    auto* coins = Currencies::CurrencyProvider::Find(CoinsID);
    auto* wallet = Economy::CurrentSaveModule<Currencies::CurrencySaveData>();
    // Without a coin currency or a current save the coins are dropped silently.
    if (!coins || !wallet) return;
    wallet->Add(coins, earnedCoins, Currencies::CurrencyLocation::LevelReward);
}

// Looks for a gift at the level index plus one, so index 4 asks for level 5. Returns null when
// that level has none. The rewards are generated before the gift is given.
std::shared_ptr<Gift> RewardManager::TryRewardPlayer() {
    std::shared_ptr<Gift> gift;
    if (!Milestones::MilestoneManager::TryGetGift(_activeTrack, CurrentLevelIndex() + 1, gift))
        return nullptr;
    gift->GenerateGiftRewards();
    gift->GiveGift(LevelMilestoneReached);
    return gift;
}

// Compares numbers alone, without asking whether the level had a gift. At index 4, levels up to 4
// count as rewarded and level 5 does not, matching the level TryRewardPlayer looks for.
bool RewardManager::GiftWasRewarded(int milestoneLevel) const {
    return milestoneLevel < CurrentLevelIndex() + 1;
}

}  // namespace Voredude::Idle::Rewards
