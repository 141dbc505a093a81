#pragma once
// A gift was announced: its key is pending in the save until GiveGift grants it. The event
// keeps the rewards drawn for this announcement, so two announcements of one gift (two
// unopened gifts of a kind, or a gift queued twice) each grant their own draw, once.
// Listeners that show it later keep the event through Share().
#include <memory>
#include <string>

#include "core/KVEvent.h"
#include "economy/rewards/Gift.h"
#include "engine/core/Signal.h"

namespace Voredude::Idle::Rewards {

class GiftEarnedEvent : public PetShopEvent, public std::enable_shared_from_this<GiftEarnedEvent> {
public:
    // Made by Gift::GiveGift; the gift is kept alive with the event.
    static std::shared_ptr<GiftEarnedEvent> Create(std::shared_ptr<Rewards::Gift> gift,
                                                   std::string transactionSource);

    engine::Signal<Rewards::Gift*> OnGiftClaimed;

    Rewards::Gift* Gift() const { return _gift.get(); }
    const std::string& TransactionSource() const { return _transactionSource; }
    // The rewards of this announcement.
    const RewardList& Rewards() const { return _rewards; }
    const Gift::GiftVisuals& Visuals() const { return _gift->Visuals(); }
    bool IsClaimed() const { return _claimed; }
    std::shared_ptr<GiftEarnedEvent> Share() { return shared_from_this(); }

    // Opening the gift: gives every reward of this announcement with its source, takes one
    // pending entry of the key out of the save, raises OnGiftClaimed. A second call, or a call
    // when the save holds no pending entry of the key any more, grants nothing (logged).
    void GiveGift();

private:
    GiftEarnedEvent(std::shared_ptr<Rewards::Gift> gift, std::string transactionSource);

    std::shared_ptr<Rewards::Gift> _gift;
    std::string _transactionSource;
    RewardList _rewards;
    bool _claimed = false;
};

}  // namespace Voredude::Idle::Rewards
