#pragma once
// Moves a rect's anchored position from `_startValue` to `_endValue`, with the tweener's ease
// and loops.
#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"
#include "ui/framework/widgets/tweeners/Tweener.h"

namespace engine::ui {
class RectTransform;
}

namespace Voredude::UI::Tweeners {

class MoveTweener : public Tweener {
public:
    engine::tween::Tween Play() override;
    void Setup() override;

    // Designer fields. Move Tweener:
    engine::ui::RectTransform* _rectTransform = nullptr;
    engine::tween::LoopType _loopType = engine::tween::LoopType::Restart;
    engine::Vector2 _startValue;
    engine::Vector2 _endValue;
};

}  // namespace Voredude::UI::Tweeners
