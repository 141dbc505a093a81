#pragma once
// The map's idle event that opens the daily bonus screen for today's open day and finishes when
// the screen is closed.
#include <memory>

#include "idle/IIdleEvent.h"

namespace Voredude::Idle::DailyLoginBonus {

class IDailyLoginBonusProvider;

class ClaimDailyBonus final : public IdleEventBase {
public:
    explicit ClaimDailyBonus(IDailyLoginBonusProvider* provider) : _provider(provider) {}
    int Priority() const override { return 10; }
    bool DisableCameraInput() const override { return true; }
    bool BlockLevelStart() const override { return true; }
    void Execute() override;
    bool HasFinished() const { return _finished; }

private:
    engine::Task<> ExecuteAsync();

    IDailyLoginBonusProvider* _provider;
    bool _finished = false;
};

}  // namespace Voredude::Idle::DailyLoginBonus
