#include "ui/framework/widgets/animations/FadeInAnimation.h"

#include "engine/ui/CanvasGroup.h"
#include "ui/framework/widgets/UiTweens.h"

namespace Voredude::UI {

void FadeInAnimation::Start() {
    if (!_canvasGroup) return;
    _canvasGroup->SetAlpha(0);
    UiTweens::FadeCanvasGroup(_canvasGroup, 1, _fadeInTime).SetDelay(_startDelay).SetEase(_fadeInEaseType);
}

}  // namespace Voredude::UI
