/*
 * Runs the timed ad gift offer on top of a persisted clock. The remaining milliseconds are cached:
 * the constructor restores them from a stored clock, InitializeAdGiftClock starts them, Tick
 * refreshes them and StopAdGiftClock ends them. The cached value decides both whether the offer is
 * active and whether Tick still has work. Generating and granting rewards is left to the gift and
 * does not touch the clock.
 */
#include "economy/adgift/IdleScreenAdPlacementGift.h"

#include "content/BundleResources.h"
#include "core/GameServices.h"
#include "core/clocks/IRealWorldClocks.h"
#include "economy/rewards/Gift.h"
#include "engine/core/Log.h"

namespace Voredude::Idle {

using ServiceLocator::GameServices;

IdleScreenAdPlacementGift::IdleScreenAdPlacementGift(std::shared_ptr<Rewards::Gift> adGift,
                                                     ZizivodiVuruv::Clock::IRealWorldClocks* clocks)
    : _adPlacementGift(std::move(adGift)), _clocks(clocks) {
    GameServices::RegisterService<IIdleScreenAdPlacementGift>(this);
    if (_clocks) {
        // Picks up a timer started in an earlier session. If it has already run out, the cache is
        // not positive and Tick stays silent about it.
        _adGiftClockInfo = _clocks->GetClock(IdleAdPlacementClockId);
        if (_adGiftClockInfo)
            _cachedRemainingTimeMilliseconds = _adGiftClockInfo->RemainingTime().TotalMilliseconds();
    }
}

IdleScreenAdPlacementGift::~IdleScreenAdPlacementGift() {
    // Deregisters only while this object is still the registered one, so a replacement that
    // registered later is kept.
    if (GameServices::GetService<IIdleScreenAdPlacementGift>() == this)
        GameServices::DeregisterService<IIdleScreenAdPlacementGift>();
}

std::shared_ptr<Rewards::Gift> IdleScreenAdPlacementGift::ShippedAdGift() {
    using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
    auto types = BundleResources::LoadAllAssets<Rewards::GiftTypes>("rewards");
    if (types.empty() || !types.front() || !types.front()->AdGift()) {
        engine::Log::Error("[IdleScreenAdPlacementGift] The bundle \"rewards\" has no ad gift");
        return nullptr;
    }
    return types.front()->AdGift();
}

void IdleScreenAdPlacementGift::Tick() {
    // Once the cache reaches zero or less this returns early, so an expiry is signalled once, on
    // the frame that crosses zero, and not again until the clock is restarted.
    if (!_adGiftClockInfo || _cachedRemainingTimeMilliseconds <= 0) return;
    _cachedRemainingTimeMilliseconds = _adGiftClockInfo->RemainingTime().TotalMilliseconds();
    if (_cachedRemainingTimeMilliseconds <= 0) _onAdClockStopped.Emit();
}

void IdleScreenAdPlacementGift::SetupAdPlacementGift() {
    if (_adPlacementGift) _adPlacementGift->GenerateGiftRewards();
}

void IdleScreenAdPlacementGift::GiveAdPlacementGift() {
    if (_adPlacementGift) _adPlacementGift->GiveGift(GiftSource);
}

bool IdleScreenAdPlacementGift::IsAdPlacementActive() {
    return _adGiftClockInfo && _cachedRemainingTimeMilliseconds > 0;
}

void IdleScreenAdPlacementGift::InitializeAdGiftClock() {
    if (!_clocks) return;
    _adGiftClockInfo = _clocks->SetClock(IdleAdPlacementClockId, IdleAdPlacementClockInterval);
    // Refreshing the cache here makes the offer active at once and lets Tick start counting, as
    // Tick ignores a cache that is not positive.
    _cachedRemainingTimeMilliseconds = _adGiftClockInfo->RemainingTime().TotalMilliseconds();
}

void IdleScreenAdPlacementGift::StopAdGiftClock() {
    if (_clocks) _adGiftClockInfo = _clocks->SetClock(IdleAdPlacementClockId, -1);
    // The negative cache makes the offer inactive and keeps Tick from signalling the same stop
    // again. It is set before the signal, so listeners already see the offer as inactive.
    _cachedRemainingTimeMilliseconds = -1;
    _onAdClockStopped.Emit();
}

}  // namespace Voredude::Idle
