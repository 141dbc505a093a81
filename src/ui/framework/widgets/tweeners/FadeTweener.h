#pragma once
// Fades a canvas group's alpha to `_endValue`; Setup starts it at `_startValue`.
#include "ui/framework/widgets/tweeners/Tweener.h"

namespace engine::ui {
class CanvasGroup;
}

namespace Voredude::UI::Tweeners {

class FadeTweener : public Tweener {
public:
    engine::tween::Tween Play() override;
    void Setup() override;

    // Designer fields. Fade Tweener:
    engine::ui::CanvasGroup* _canvasGroup = nullptr;
    float _startValue = 1;
    float _endValue = 0;
};

}  // namespace Voredude::UI::Tweeners
