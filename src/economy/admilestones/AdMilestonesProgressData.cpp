/*
 * Builds the milestone track from JSON, answers where the player stands on it, and gives its steps
 * out. Setup has to bind the save first: the progress, the time of the last step and the drawn
 * gift live there, and without a save the queries fall back to progress 0 and time 0. The cooldown
 * queries combine the saved time with the wait of the step given last. OneAdOneHcService gives a
 * step's reward and then advances the same save, so the next query already sees the new step and
 * its wait.
 */
#include "economy/admilestones/AdMilestonesProgressData.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "content/BundleResources.h"
#include "economy/admilestones/AdMilestonesSaveData.h"
#include "economy/rewards/Gift.h"
#include "economy/rewards/RewardKinds.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace Voredude::Idle::OneAdOneHc {

namespace {
using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
constexpr const char* kBundle = "rewards";

// Whole seconds, the unit shared by the saved timestamp and the steps' cooldowns.
int64_t EpochNow() {
    return engine::Clock::Current().UtcNow().ToUnixSeconds();
}
}  // namespace

// The first matching entry wins; a second entry for the same shop has no effect.
int AdRewardMilestoneData::GetCurrencyBonus(const std::string& petShopKey) const {
    for (const auto& bonus : _currencyBonus)
        if (bonus.PetshopKey == petShopKey) return bonus.PercentageBonus;
    return 0;
}

// Skips rewards of other kinds, so this may be a different reward from the first one, whose id
// GetRewardBoosterId returns. The gift keeps ownership.
Rewards::Reward* AdGiftMilestoneData::Reward() const {
    if (!_giftReward) return nullptr;
    for (const auto& reward : _giftReward->Rewards())
        if (dynamic_cast<Rewards::TimedBonusReward*>(reward.get())) return reward.get();
    return nullptr;
}

// The draw must come first, because the id is read from the rewards just drawn.
std::string AdGiftMilestoneData::GenerateReward() {
    if (_giftReward) _giftReward->GenerateGiftRewards();
    return GetRewardBoosterId();
}

std::string AdGiftMilestoneData::GetRewardBoosterId() const {
    if (!_giftReward || _giftReward->Rewards().empty() || !_giftReward->Rewards().front()) {
        engine::Log::Error("Milestone Gift has no rewards to give.");
        return {};
    }
    return _giftReward->Rewards().front()->SerializedRewardId();
}

void AdGiftMilestoneData::SetRewardBoosterId(const std::string& id) {
    if (_giftReward) _giftReward->OverrideRewards({id});
}

// A missing required key throws from the JSON library, and a failed check here throws
// invalid_argument. A track that is returned therefore has at least one step, a loaded reward in
// each step and no negative cooldown.
std::shared_ptr<AdMilestonesProgressData> AdMilestonesProgressData::FromJson(const nlohmann::json& data) {
    std::vector<AdRewardMilestoneData> steps;
    for (const auto& step : data.at("steps")) {
        const std::string name = step.at("reward").get<std::string>();
        auto reward = BundleResources::LoadAsset<Rewards::Reward>(kBundle, name);
        if (!reward) throw std::invalid_argument("no reward '" + name + "' in the bundle \"rewards\"");
        std::vector<CurrencyBonus> bonus;
        // The bonus list is optional; when it is absent the step's list stays empty and
        // ShouldApplyBonus answers false.
        for (const auto& b : step.value("currencyBonus", nlohmann::json::array()))
            bonus.push_back({b.at("petshopKey").get<std::string>(), b.at("percentageBonus").get<int>()});
        int64_t seconds = step.at("secondsToUnlockNextMilestone").get<int64_t>();
        if (seconds < 0) throw std::invalid_argument("a step's cooldown is negative");
        steps.emplace_back(std::move(reward), seconds, step.at("placementId").get<std::string>(),
                           std::move(bonus));
    }
    if (steps.empty()) throw std::invalid_argument("the track has no reward steps");
    const auto& gift = data.at("gift");
    const std::string giftName = gift.at("gift").get<std::string>();
    // Loaded as the base type and then narrowed, so a missing asset and a gift of another kind end
    // in the same error.
    auto assorted = std::dynamic_pointer_cast<Rewards::AssortedGift>(
        BundleResources::LoadAsset<Rewards::Gift>(kBundle, giftName));
    if (!assorted)
        throw std::invalid_argument("no assorted gift '" + giftName + "' in the bundle \"rewards\"");
    int64_t giftSeconds = gift.at("secondsToUnlockNextMilestone").get<int64_t>();
    if (giftSeconds < 0) throw std::invalid_argument("the gift's cooldown is negative");
    return std::make_shared<AdMilestonesProgressData>(
        std::move(steps),
        AdGiftMilestoneData(std::move(assorted), giftSeconds, gift.at("placementId").get<std::string>()));
}

void AdMilestonesProgressData::Setup(Save::AdMilestonesSaveData* save) {
    _saveData = save;
    if (!_saveData) return;
    // A saved progress past the track (a shorter track shipped since) starts over.
    if (_saveData->Progress() < 0 || _saveData->Progress() >= TotalProgress()) _saveData->UpdateProgress(0);
    // A saved id keeps the pending gift the same between sessions. An absent or empty id leads to
    // a new draw, which is stored at once.
    if (_saveData->GiftBoosterId() && !_saveData->GiftBoosterId()->empty()) {
        _giftBoosterId = *_saveData->GiftBoosterId();
        _giftMilestone.SetRewardBoosterId(_giftBoosterId);
    } else {
        SortBoosterGift();
    }
}

void AdMilestonesProgressData::SortBoosterGift() {
    _giftBoosterId = _giftMilestone.GenerateReward();
    if (_saveData) _saveData->UpdateGiftBoosterId(_giftBoosterId);
}

int AdMilestonesProgressData::Progress() const {
    return _saveData ? _saveData->Progress() : 0;
}

float AdMilestonesProgressData::ProgressRatio() const {
    // After the gift the progress is back at 0, yet the ratio stays full until the cooldown ends.
    // Otherwise, with three reward steps and the gift, progress 2 gives 2 / 4 = 0.5.
    if (IsGiftOpened()) return 1.0f;
    return static_cast<float>(Progress()) / static_cast<float>(TotalProgress());
}

// Progress 0 alone also fits a track not yet begun; the running cooldown tells the two apart,
// since a new save carries time 0.
bool AdMilestonesProgressData::IsGiftOpened() const {
    return Progress() == 0 && IsOnCooldown();
}

const IAdMilestoneData* AdMilestonesProgressData::CurrentMilestone() const {
    int p = Progress();
    if (p >= 0 && p < static_cast<int>(_rewardMilestones.size()))
        return &_rewardMilestones[static_cast<size_t>(p)];
    return &_giftMilestone;
}

// The wait belongs to the step behind the current progress: progress 2 uses the step at index 1,
// and progress 0 uses the gift that closed the last round.
int64_t AdMilestonesProgressData::CurrentCooldown() const {
    int p = Progress();
    if (p > 0 && p <= static_cast<int>(_rewardMilestones.size()))
        return _rewardMilestones[static_cast<size_t>(p - 1)].SecondsToUnlockNextMilestone();
    return _giftMilestone.SecondsToUnlockNextMilestone();
}

bool AdMilestonesProgressData::IsOnCooldown() const {
    int64_t last = _saveData ? _saveData->LastRewardTimestamp() : 0;
    return EpochNow() - last < CurrentCooldown();
}

// Positive exactly while IsOnCooldown holds: last 1000, cooldown 300 and now 1100 leave 200; at
// 1300 it is 0, and later it turns negative.
int64_t AdMilestonesProgressData::GetRemainingTime() const {
    int64_t last = _saveData ? _saveData->LastRewardTimestamp() : 0;
    return last + CurrentCooldown() - EpochNow();
}

bool AdMilestonesProgressData::IsRewardRetrieved(int index) const {
    return IsGiftOpened() || index < Progress();
}

void RewardedAdMilestoneAnalytics::InvokeRewardGivenEvent(int index) {
    EventInvoke("rewarded_ad_milestone_given", {{"milestone_index", index}});
}

OneAdOneHcService::OneAdOneHcService(Save::AdMilestonesSaveData* save, AdMilestonesProgressData* track,
                                     std::function<std::string()> lastUnlockedShop)
    : _save(save), _track(track), _lastUnlockedShop(std::move(lastUnlockedShop)) {}

// Neither the cooldown nor the match with the current step is checked here, so the caller must
// pass CurrentMilestone() once its wait is over.
void OneAdOneHcService::GiveReward(const IAdMilestoneData* step) {
    if (!_track || !_save) return;
    if (auto* rewardStep = dynamic_cast<const AdRewardMilestoneData*>(step)) {
        auto* reward = rewardStep->Reward();
        auto* currency = dynamic_cast<Rewards::CurrencyReward*>(reward);
        if (currency && rewardStep->ShouldApplyBonus()) {
            std::string shop = _lastUnlockedShop ? _lastUnlockedShop() : std::string();
            // The percentage is passed as a fraction, 25 as 0.25; a shop without an entry gives 0.
            currency->Give(Source, static_cast<float>(rewardStep->GetCurrencyBonus(shop)) / 100.0f);
        } else if (reward) {
            reward->Give(Source);
        }
        // Listeners run before the progress moves, so they still see the given step as the current
        // one.
        if (reward) _onRewardGiven.Emit(*reward);
    } else if (auto* giftStep = dynamic_cast<const AdGiftMilestoneData*>(step)) {
        if (auto* gift = giftStep->Gift()) gift->GiveGift(Source);
        // Clearing the id makes the next Setup draw a new gift instead of restoring this one.
        _save->UpdateGiftBoosterId(std::nullopt);
    }
    // The gift wraps the track: with a total of 4, progress 3 becomes 4 % 4 = 0. The same call
    // stamps the time, which starts the given step's cooldown.
    _save->UpdateProgress((_save->Progress() + 1) % _track->TotalProgress());
}

}  // namespace Voredude::Idle::OneAdOneHc
