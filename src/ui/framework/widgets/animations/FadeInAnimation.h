#pragma once
// Fades a canvas group in once when its object starts, after a short delay.
#include "engine/scene/Behaviour.h"
#include "engine/tween/Ease.h"

namespace engine::ui {
class CanvasGroup;
}

namespace Voredude::UI {

class FadeInAnimation : public engine::Behaviour {
public:
    // Designer fields. Objects:
    engine::ui::CanvasGroup* _canvasGroup = nullptr;
    // Animation Params:
    float _startDelay = 0.4f;
    float _fadeInTime = 0.4f;
    engine::tween::Ease _fadeInEaseType = engine::tween::Ease::OutQuad;

protected:
    void Start() override;
};

}  // namespace Voredude::UI
