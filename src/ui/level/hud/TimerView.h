#pragma once
// The level's countdown: a fill showing the remaining share of the time, a "m:ss" label, a tick
// sound on every whole second once the share is at most AlertRatio, and an urgency animation
// (particles, urgent colour, a shake) while few seconds remain and the goal is still open.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "ui/framework/audio/SoundPlayerProperties.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Voredude::Gameplay::UI {

class TimerView : public engine::Behaviour {
public:
    static constexpr float AlertRatio = 0.25f;
    static const ZizivodiVuruv::SoundPlayerProperties TickProperties;

    // "1:35" below an hour, "01:05" (hours and minutes) from one hour.
    static std::string LabelFor(int seconds);

    void Begin(int totalDuration);
    void SetRemainingRatio(float ratio);
    void SetRemainingSeconds(int time);
    void HandleGoalFulfilled();

    bool IsUrgent() const { return _isPlayingUrgencyAnimation; }
    float RemainingRatio() const { return _remainingRatio; }

    // Designer fields.
    engine::ui::Text* _timeText = nullptr;
    engine::ui::Image* _fill = nullptr;
    engine::Color _regularColor{0.36f, 0.72f, 0.42f, 1};
    engine::Color _urgentColor{0.90f, 0.26f, 0.22f, 1};
    engine::GameObject* _particles = nullptr;
    float _secondsRemainingForUrgency = 10;
    float _colorAnimationDuration = 0.3f;
    engine::Vector3 _shakeAnimationStrength{6, 6, 0};

private:
    void UpdateUrgency(int time);
    void StopUrgencyAnimation();

    float _remainingRatio = 1;
    bool _isPlayingUrgencyAnimation = false;
    bool _isGoalFulfilled = false;
    engine::tween::ValueTween<engine::Color> _colorTween;
    engine::tween::Tween _shakeTween;
};

}  // namespace Voredude::Gameplay::UI
