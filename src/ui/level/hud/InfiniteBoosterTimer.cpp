/*
 * Keeps a label showing how long a timed bonus still lasts. Setup resolves the bonus once, and
 * Update asks the service for its remaining time on every frame, while SetVisual recolours the
 * root and bar without touching the countdown.
 */
#include "ui/level/hud/InfiniteBoosterTimer.h"

#include "core/GameServices.h"
#include "economy/timedbonus/ITimedBonusService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/framework/widgets/text/TimeUtils.h"

namespace Voredude::Gameplay::UI::BoosterButtons {

namespace {

TimedBonus::ITimedBonusService* Service() {
    return ServiceLocator::GameServices::GetService<TimedBonus::ITimedBonusService>();
}

}  // namespace

void InfiniteBoosterTimer::Setup(const std::string& bonusId) {
    auto* service = Service();
    // With no service the bonus is null and Update leaves the label as it is; the lookup is
    // repeated only by another Setup.
    _bonus = service ? service->GetTimedBonusFromID(bonusId) : nullptr;
}

void InfiniteBoosterTimer::SetVisual(bool isActive) {
    _isActiveLook = isActive;
    if (_rootImage) _rootImage->SetColor(isActive ? _activeRootColor : _inactiveRootColor);
    if (_barImage) _barImage->SetColor(isActive ? _activeBarColor : _inactiveBarColor);
}

void InfiniteBoosterTimer::Update(float) {
    auto* service = Service();
    if (!_bonus || !service || !_timerText) return;
    engine::TimeSpan left = service->GetBonusRemainingTime(_bonus);
    // An overrun bonus reads as zero: 3 seconds past its end shows the same text as the end
    // itself.
    if (left < engine::TimeSpan::Zero) left = engine::TimeSpan::Zero;
    _timerText->SetText(Voredude::UI::TimeUtils::GetTimeLeftText(left, false));
}

}  // namespace Voredude::Gameplay::UI::BoosterButtons
