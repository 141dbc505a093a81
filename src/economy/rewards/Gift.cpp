/*
 * Turns designer JSON into gifts and carries each one from its draw to the moment the player opens
 * it. QueueRewards fills the gift's reward list, adds its key to the pending entries of the save
 * and dispatches a GiftEarnedEvent, which copies the list. GiftEarnedEvent::GiveGift later grants
 * that copy and takes one pending entry out. The draw has to come before the announcement, because
 * the event copies whatever the gift holds when it is built. An assorted gift follows the same
 * path with its fixed rewards added to the end of each draw.
 */
#include "economy/rewards/Gift.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "content/BundleResources.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/SaveModules.h"
#include "economy/rewards/GiftEarnedEvent.h"
#include "economy/rewards/RewardSaveData.h"
#include "engine/core/Log.h"
#include "persistence/save/CombinedSaveChange.h"
#include "persistence/save/ISaveService.h"

namespace Voredude::Idle::Rewards {

namespace {

using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
constexpr const char* kRewardsBundle = "rewards";

// A name that finds nothing throws here, so a gift with a broken reference fails while it is read
// and not later on a null pointer. The text in what only serves the message.
template <typename T>
std::shared_ptr<T> Named(const std::string& name, const char* what) {
    auto asset = BundleResources::LoadAsset<T>(kRewardsBundle, name);
    if (!asset)
        throw std::invalid_argument(std::string("no ") + what + " '" + name + "' in the bundle \"rewards\"");
    return asset;
}

// Looked up afresh on each call. It can be null, and the callers below test for that.
SaveService::RewardSaveData* PendingGifts() {
    return Economy::CurrentSaveModule<SaveService::RewardSaveData>();
}

}  // namespace

// "key" and "rewardGenerator" are required: at() throws when either is absent. A missing "kind"
// means a plain gift.
std::shared_ptr<Gift> Gift::FromJson(const nlohmann::json& data) {
    const std::string kind = data.value("kind", std::string("Gift"));
    std::string key = data.at("key").get<std::string>();
    if (key.empty()) throw std::invalid_argument("a gift needs a key");
    auto generator =
        Named<RewardGenerator>(data.at("rewardGenerator").get<std::string>(), "reward generator");
    std::shared_ptr<RemoteConfigRewardGenerator> remote;
    if (data.contains("remoteConfigRewardGenerator")) {
        // Loaded as a general generator and then cast down, so a name that exists but belongs to
        // another kind gives null and is refused below.
        remote = std::dynamic_pointer_cast<RemoteConfigRewardGenerator>(Named<RewardGenerator>(
            data.at("remoteConfigRewardGenerator").get<std::string>(), "reward generator"));
        if (!remote)
            throw std::invalid_argument("\"remoteConfigRewardGenerator\" is not a remote-config generator");
    }
    GiftVisuals visuals;
    if (data.contains("visuals")) {
        const auto& v = data.at("visuals");
        visuals.GiftImage = v.value("giftImage", std::string());
        visuals.GlowImage = v.value("glowImage", std::string());
        visuals.OpenedGiftImage = v.value("openedGiftImage", std::string());
        visuals.GiftLidImage = v.value("giftLidImage", std::string());
        visuals.Ribbon = v.value("ribbon", std::string());
        visuals.Detail = v.value("detail", std::string());
        visuals.Icon = v.value("icon", std::string());
    }
    if (kind == "Gift") return std::make_shared<Gift>(std::move(key), generator, remote, std::move(visuals));
    if (kind == "AssortedGift") {
        // Designer order and repeats are kept: a name listed twice is given twice.
        RewardList fixed;
        for (const auto& name : data.value("fixedRewards", std::vector<std::string>()))
            fixed.push_back(Named<Reward>(name, "reward"));
        return std::make_shared<AssortedGift>(std::move(key), generator, remote, std::move(visuals),
                                              std::move(fixed));
    }
    throw std::invalid_argument("unknown gift kind '" + kind + "'");
}

// The drawn rewards, the queued flag and the remote data are left out on purpose, so a copy starts
// undrawn and needs its own SetRemoteData. The generators are shared with the original.
// enable_shared_from_this starts empty because the copy gets an owner of its own.
Gift::Gift(const Gift& other)
    : engine::Asset(other),
      IReward(other),
      std::enable_shared_from_this<Gift>(),
      _rewardGenerator(other._rewardGenerator),
      _remoteConfigRewardGenerator(other._remoteConfigRewardGenerator),
      _key(other._key),
      _visuals(other._visuals) {}

std::shared_ptr<Gift> Gift::Clone() const {
    // The copy constructor is protected, so make_shared cannot reach it. Handing the pointer to
    // shared_ptr also sets up the weak self that AnnounceAgain locks.
    return std::shared_ptr<Gift>(new Gift(*this));
}

RewardList Gift::RewardPool() {
    if (_remoteConfigRewardGenerator) return _remoteConfigRewardGenerator->GetRewardPool();
    return _rewardGenerator ? _rewardGenerator->GetRewardPool() : RewardList{};
}

// Each call replaces the previous draw. The queued flag says that a generation ran, not that it
// produced anything: an empty draw sets it too.
void Gift::GenerateGiftRewards() {
    _rewards.clear();
    if (_remoteData) {
        if (_remoteConfigRewardGenerator) {
            _remoteConfigRewardGenerator->GenerateRewardsFromRemoteData(_rewards, *_remoteData);
        } else {
            engine::Log::Error("[Gift] '" + _key +
                               "' has a remote description but no remote-config generator");
        }
    } else if (_rewardGenerator) {
        _rewardGenerator->GenerateRewards(_rewards);
    }
    _isRewardsQueued = true;
}

void Gift::Give(const std::string& transactionLocation) {
    if (!_isRewardsQueued) {
        engine::Log::Error("Rewards must be generated before calling this method. Location: '" +
                           transactionLocation + "'.");
        return;
    }
    for (const auto& reward : _rewards) reward->Give(transactionLocation);
}

// The entry is added before the announcement. A listener that opens the gift during the dispatch
// would otherwise find nothing pending and be refused.
void Gift::GiveGift(const std::string& source) {
    if (auto* pending = PendingGifts()) {
        pending->AddPendingReward(_key);
    } else {
        engine::Log::Error("[Gift] No save to keep the gift '" + _key + "' pending in");
    }
    AnnounceAgain(source);
}

void Gift::AnnounceAgain(const std::string& source) {
    // lock() gives null for a gift that no shared_ptr owns, where shared_from_this would throw.
    // The event needs shared ownership to keep the gift alive.
    auto self = weak_from_this().lock();
    if (!self) {
        engine::Log::Error("[Gift] The gift '" + _key + "' is not shared and cannot be announced");
        return;
    }
    auto event = GiftEarnedEvent::Create(std::move(self), source);
    if (auto* bus = ServiceLocator::GameServices::GetService<IEventManager>()) bus->DispatchEvent(*event);
}

void Gift::QueueRewards(const std::string& source) {
    GenerateGiftRewards();
    GiveGift(source);
}

// Only the flag is cleared; the drawn list stays until the next generation. Other announced events
// still grant their own copies.
void Gift::DequeueRewards() {
    _isRewardsQueued = false;
    if (auto* pending = PendingGifts()) pending->RemovePendingReward(_key);
}

// ---- AssortedGift ----

AssortedGift::AssortedGift(const AssortedGift& other) : Gift(other), _fixedRewards(other._fixedRewards) {}

std::shared_ptr<Gift> AssortedGift::Clone() const {
    return std::shared_ptr<Gift>(new AssortedGift(*this));
}

RewardList AssortedGift::RewardPool() {
    // Only a pool that holds something is kept. An empty one is built again at the next call.
    if (!_rewardPool.empty()) return _rewardPool;
    _rewardPool = Gift::RewardPool();
    _rewardPool.insert(_rewardPool.end(), _fixedRewards.begin(), _fixedRewards.end());
    return _rewardPool;
}

void AssortedGift::GenerateGiftRewards() {
    Gift::GenerateGiftRewards();
    _rewards.insert(_rewards.end(), _fixedRewards.begin(), _fixedRewards.end());
}

void AssortedGift::OverrideRewards(const std::vector<std::string>& rewardIds) {
    _rewards.clear();
    // Walking the pool and not the ids means that repeated ids add nothing and unknown ids are
    // silently dropped. With no ids at all, just the fixed rewards remain.
    for (const auto& reward : RewardPool()) {
        if (std::find(rewardIds.begin(), rewardIds.end(), reward->SerializedRewardId()) != rewardIds.end())
            _rewards.push_back(reward);
    }
    _rewards.insert(_rewards.end(), _fixedRewards.begin(), _fixedRewards.end());
    _isRewardsQueued = true;
}

// ---- GiftTypes ----

std::shared_ptr<GiftTypes> GiftTypes::FromJson(const nlohmann::json& data) {
    return std::make_shared<GiftTypes>(Named<Gift>(data.at("smallGift").get<std::string>(), "gift"),
                                       Named<Gift>(data.at("bigGift").get<std::string>(), "gift"),
                                       Named<Gift>(data.at("adGift").get<std::string>(), "gift"));
}

// ---- GiftEarnedEvent ----

std::shared_ptr<GiftEarnedEvent> GiftEarnedEvent::Create(std::shared_ptr<Rewards::Gift> gift,
                                                         std::string transactionSource) {
    return std::shared_ptr<GiftEarnedEvent>(
        new GiftEarnedEvent(std::move(gift), std::move(transactionSource)));
}

// _rewards reads the member _gift, since the parameter has been moved from by then. This relies on
// _gift being declared before _rewards, and on a gift that is not null.
GiftEarnedEvent::GiftEarnedEvent(std::shared_ptr<Rewards::Gift> gift, std::string transactionSource)
    : _gift(std::move(gift)), _transactionSource(std::move(transactionSource)), _rewards(_gift->Rewards()) {
    if (!_gift->IsRewardsQueued())
        engine::Log::Warning("[GiftEarnedEvent] The gift '" + _gift->Key() +
                             "' was announced before its rewards were drawn");
}

void GiftEarnedEvent::GiveGift() {
    if (_claimed) {
        engine::Log::Warning("[GiftEarnedEvent] The gift '" + _gift->Key() +
                             "' was opened already; nothing more is given");
        return;
    }
    // Each opening takes one pending entry: a gift announced twice for one entry (shown again
    // before the first showing was opened) is granted once.
    auto* pending = PendingGifts();
    // With no save there is nothing to check, so the gift is granted and _claimed alone stops a
    // second grant.
    if (pending && !pending->HasPendingReward(_gift->Key())) {
        engine::Log::Warning("[GiftEarnedEvent] The gift '" + _gift->Key() +
                             "' is not pending any more; nothing is given");
        _claimed = true;
        return;
    }
    // Set before anything is given, so a call that comes back in while the rewards are being
    // granted is turned away.
    _claimed = true;
    {
        // What the gift gives and its pending entry's removal reach the file together: a kill
        // between them must neither lose the gift nor leave it pending to be given again.
        SaveService::CombinedSaveChange together(
            ServiceLocator::GameServices::GetService<SaveService::ISaveService>());
        for (const auto& reward : _rewards) reward->Give(_transactionSource);
        _gift->DequeueRewards();
    }
    // Raised after the combined change has gone out of scope, and only when rewards were granted:
    // both refusals above return without it.
    OnGiftClaimed.Emit(_gift.get());
}

}  // namespace Voredude::Idle::Rewards
