/*
 * Turns the remaining time into a fill, a label, ticks and an urgency animation. Begin resets it
 * for a level; after that the ratio and the whole seconds arrive through separate calls, and the
 * seconds call relies on the ratio stored last. A fulfilled goal blocks the urgency until the next
 * Begin.
 */
#include "ui/level/hud/TimerView.h"

#include "core/GameServices.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundNames.h"
#include "ui/framework/widgets/text/TimeUtils.h"

namespace Voredude::Gameplay::UI {

const ZizivodiVuruv::SoundPlayerProperties TimerView::TickProperties{
    .Loop = false, .PitchRange = {1, 1}, .Additively = true};

// Negative seconds are shown as zero, so -2 gives the same label as 0.
std::string TimerView::LabelFor(int seconds) {
    return Voredude::UI::TimeUtils::GetTimeLeftText(static_cast<int64_t>(seconds < 0 ? 0 : seconds), true);
}

void TimerView::Begin(int totalDuration) {
    StopUrgencyAnimation();
    _isGoalFulfilled = false;
    SetRemainingRatio(1);
    if (_timeText) _timeText->SetText(LabelFor(totalDuration));
}

void TimerView::SetRemainingRatio(float ratio) {
    _remainingRatio = ratio;
    if (_fill) _fill->SetFillAmount(ratio);
}

void TimerView::SetRemainingSeconds(int time) {
    // The tick depends on the share of time, not on the seconds: a 60-second level ticks from 15
    // seconds left, a 120-second one from 30.
    if (_remainingRatio <= AlertRatio) {
        if (auto* audio = ServiceLocator::GameServices::GetService<Voredude::Audio::IPetShopAudioService>()) {
            audio
                ->PlayAudio(ZizivodiVuruv::SoundNames::TIMER_TICK, TickProperties,
                            ZizivodiVuruv::SoundGroupIDs::UI)
                .Forget();
        }
    }
    UpdateUrgency(time);
    if (_timeText) _timeText->SetText(LabelFor(time));
}

void TimerView::HandleGoalFulfilled() {
    _isGoalFulfilled = true;
    StopUrgencyAnimation();
}

void TimerView::UpdateUrgency(int time) {
    // The limit is inclusive: with the default of 10, urgency starts at 10 seconds and not at 11.
    bool urgent = _secondsRemainingForUrgency >= static_cast<float>(time) && !_isGoalFulfilled;
    if (urgent && !_isPlayingUrgencyAnimation) {
        _isPlayingUrgencyAnimation = true;
        if (_particles) _particles->SetActive(true);
        if (_fill)
            _colorTween =
                engine::tween::ColorTo(_fill, _urgentColor, _colorAnimationDuration).SetUpdate(true);
        // The shake is given the seconds left as its duration, so starting at 10 it lasts 10
        // seconds; the flag set above keeps later seconds from starting it again.
        _shakeTween = engine::tween::ShakePosition(&GetGameObject(), static_cast<float>(time),
                                                   _shakeAnimationStrength, 10, 90, false, true)
                          .SetUpdate(true);
    } else if (!urgent) {
        // This also covers time being added: going from 4 back to 30 seconds calms the view, and a
        // later drop starts the animation afresh.
        StopUrgencyAnimation();
    }
}

void TimerView::StopUrgencyAnimation() {
    // Without this check each calm second would start another tween to the regular colour.
    if (!_isPlayingUrgencyAnimation) return;
    _isPlayingUrgencyAnimation = false;
    if (_particles && !_particles->IsDestroyed()) _particles->SetActive(false);
    // The running colour tween ends before the one back to the regular colour starts, so the two
    // do not compete for the fill.
    _colorTween.Kill();
    _shakeTween.Kill();
    if (_fill)
        _colorTween = engine::tween::ColorTo(_fill, _regularColor, _colorAnimationDuration).SetUpdate(true);
}

}  // namespace Voredude::Gameplay::UI
