/*
 * Reports newly earned boosters in two steps. An earned gift only makes this object connect to
 * that gift's claim signal; once the claim is announced, the gift's rewards are searched for
 * booster fragments, and an event is sent for each booster that had none before.
 */
#include "idle/analytics/RewardsAnalytics.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/boosters/Booster.h"
#include "economy/boosters/InGameBooster.h"
#include "economy/boosters/PreGameBooster.h"
#include "economy/rewards/GiftEarnedEvent.h"
#include "economy/rewards/RewardKinds.h"

namespace Voredude::Idle::Analytics {

using ZizivodiVuruv::AnalyticsParameter;

RewardsAnalytics::RewardsAnalytics() {
    _bus = ServiceLocator::GameServices::GetService<IEventManager>();
    if (_bus) _bus->AddEventListener<Rewards::GiftEarnedEvent>(this, &RewardsAnalytics::HandleGiftEarned);
}

RewardsAnalytics::~RewardsAnalytics() {
    // The claim handlers capture this object, so they are cut before the rest is torn down.
    _claims.clear();
    if (_bus && ServiceLocator::GameServices::GetService<IEventManager>() == _bus)
        _bus->RemoveEventListener<Rewards::GiftEarnedEvent>(this, &RewardsAnalytics::HandleGiftEarned);
}

void RewardsAnalytics::HandleGiftEarned(Rewards::GiftEarnedEvent* e) {
    if (!e) return;
    // Claims already announced are done with; their connections have nothing left to hear.
    std::erase_if(_claims, [](const engine::ScopedConnection& c) { return !c.Connected(); });
    // The handler keeps the event's pointer after this call returns, and reads the rewards from it
    // only when the claim is announced.
    _claims.emplace_back(e->OnGiftClaimed.Connect([this, e](Rewards::Gift*) { HandleGiftClaimed(*e); }));
}

void RewardsAnalytics::HandleGiftClaimed(const Rewards::GiftEarnedEvent& gift) {
    for (const auto& reward : gift.Rewards()) {
        auto* fragments = dynamic_cast<Rewards::BoosterFragmentReward*>(reward.get());
        if (!fragments || reward->RewardKey() != Rewards::BoosterFragmentReward::Key) continue;
        // The fragment count is taken to include this reward already, so the amount is subtracted:
        // 5 held after a reward of 5 leaves 0 and is new, while 8 leaves 3 and is skipped.
        auto* booster = fragments->EarnedBooster();
        // Only a booster that had no fragments before this reward is newly earned.
        if (!booster || booster->Fragments() - reward->Amount() > 0) continue;
        const char* name = nullptr;
        if (dynamic_cast<Boosters::PreGameBooster*>(booster))
            name = PreGameEarnedEvent;
        else if (dynamic_cast<Boosters::InGameBooster*>(booster))
            name = InGameEarnedEvent;
        // A booster that is neither pre-game nor in-game has no event name and is passed over.
        if (!name) continue;
        EventInvoke(name, {AnalyticsParameter("source", "Reward"), AnalyticsParameter("location", "endLevel"),
                           AnalyticsParameter("booster", booster->ID())});
    }
}

}  // namespace Voredude::Idle::Analytics
