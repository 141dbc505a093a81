/*
 * Clears the alpha at once, so the group stays unseen through the delay; by default it is full
 * after 0.8 s.
 */
#include "ui/framework/widgets/animations/FadeInAnimation.h"

#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Voredude::UI {

void FadeInAnimation::Start() {
    if (!_canvasGroup) return;
    _canvasGroup->SetAlpha(0);
    engine::tween::Fade(_canvasGroup, 1, _fadeInTime).SetDelay(_startDelay).SetEase(_fadeInEaseType);
}

}  // namespace Voredude::UI
