/*
 * Tweens the component's own current value: each step stores the number and redraws it between
 * prefix and suffix. Setup comes before Play, because the target and duration are read when the
 * tween is made.
 */
#include "ui/framework/widgets/text/NumberAnimationUI.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/ui/Text.h"

namespace Voredude::UI {

void NumberAnimationUI::Setup(const std::string& prefix, float target, const std::string& suffix) {
    _prefix = prefix;
    _suffix = suffix;
    Setup(target);
}

void NumberAnimationUI::Setup(float target) {
    if (_numberText) _numberText->SetText(_prefix + "0" + _suffix);
    _targetValue = target;
}

void NumberAnimationUI::Setup(float target, float duration) {
    _countDuration = duration;
    _targetValue = target;
}

engine::tween::Tween NumberAnimationUI::Play() {
    return engine::tween::To([this] { return _currentValue; }, [this](float v) { UpdateValue(v); },
                             _targetValue, _countDuration)
        .SetEase(engine::tween::Ease::Linear)
        .SetLink(this)
        .OnComplete([this] { OnCompleted.Emit(); });
}

void NumberAnimationUI::UpdateValue(float value) {
    _currentValue = value;
    if (_numberText) {
        // The fraction is cut towards zero: 9.9 shows 9 and -9.9 shows -9.
        _numberText->SetText(
            engine::Format("{0}{1}{2}", _prefix, static_cast<int64_t>(std::trunc(value)), _suffix));
    }
}

}  // namespace Voredude::UI
