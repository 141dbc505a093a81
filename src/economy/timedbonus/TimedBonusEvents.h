#pragma once
// What the timed bonuses announce on the event bus: the start (true) and end (false) of each
// running bonus, once when it starts, once when it ends, and again for every running bonus
// when the saved bonuses are loaded after a start of the game.
#include <string>
#include <utility>

#include "core/KVEvent.h"

namespace Voredude::TimedBonus::Events {

// A booster's infinite bonus started or ended; each booster hears its own kind.
class InfiniteBoosterBonusEvent : public KVEvent {
public:
    InfiniteBoosterBonusEvent(bool isActive, std::string bonusId)
        : _isActive(isActive), _bonusId(std::move(bonusId)) {}
    bool IsActive() const { return _isActive; }
    const std::string& BonusID() const { return _bonusId; }

private:
    bool _isActive;
    std::string _bonusId;
};

class InfiniteCourierSpeedEvent : public InfiniteBoosterBonusEvent {
public:
    using InfiniteBoosterBonusEvent::InfiniteBoosterBonusEvent;
};

class InfiniteDoubleProfitEvent : public InfiniteBoosterBonusEvent {
public:
    using InfiniteBoosterBonusEvent::InfiniteBoosterBonusEvent;
};

class InfiniteWorkstationMaintenanceEvent : public InfiniteBoosterBonusEvent {
public:
    using InfiniteBoosterBonusEvent::InfiniteBoosterBonusEvent;
    // Spelled as the designer data of this one event has it.
    const std::string& BonusId() const { return BonusID(); }
};

// Heard by the lives (no life is lost while it runs) and the lives display.
class InfiniteLivesBonusEvent : public KVEvent {
public:
    explicit InfiniteLivesBonusEvent(bool isActive) : _isActive(isActive) {}
    bool IsActive() const { return _isActive; }

private:
    bool _isActive;
};

}  // namespace Voredude::TimedBonus::Events
