#pragma once
// Counts a number up (or down) on a text: prefix, the whole part of the value, suffix.
#include <string>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Text;
}

namespace Voredude::UI {

class NumberAnimationUI : public engine::Behaviour {
public:
    engine::Signal<> OnCompleted;

    void Setup(const std::string& prefix, float target, const std::string& suffix);
    // Shows prefix + "0" + suffix and stores the target (the current value stays).
    void Setup(float target);
    // Stores the duration and the target; the text is untouched.
    void Setup(float target, float duration);
    void SetStartValue(float value) { _currentValue = value; }
    float GetCurrentValue() const { return _currentValue; }
    // Linear count from the current value to the target over the count duration.
    engine::tween::Tween Play();
    void UpdateValue(float value);

    // Designer fields.
    float _countDuration = 1;
    engine::ui::Text* _numberText = nullptr;

private:
    float _targetValue = 0;
    float _currentValue = 0;
    std::string _prefix, _suffix;
};

}  // namespace Voredude::UI
