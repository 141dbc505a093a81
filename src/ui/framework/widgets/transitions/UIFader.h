#pragma once
// A fader of a canvas group's alpha.
#include "ui/framework/widgets/transitions/Fader.h"

namespace engine::ui {
class CanvasGroup;
}

namespace Voredude::View {

class UIFader : public Fader {
public:
    float CurrentAlpha() const override;

    // Designer field.
    engine::ui::CanvasGroup* _canvasGroup = nullptr;

protected:
    engine::tween::Tween CreateTweener(float endValue, float duration) override;
};

}  // namespace Voredude::View
