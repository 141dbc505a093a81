/*
 * Places the bundle at its start and sets off a slide and a fade that share one delay. By default
 * both begin after 1 s, the fade is done at 1.4 s and the slide at 1.8 s. If the holder or either
 * place is missing, nothing is changed.
 */
#include "ui/framework/widgets/animations/StruggleBundleAnimations.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Voredude::UI {

void StruggleBundleAnimations::Start() {
    if (!bundleHolder || !bundleStartPos || !bundeFinalPos) return;
    bundleHolder->SetPosition(bundleStartPos->Position());
    if (bundleCanvasGroup) bundleCanvasGroup->SetAlpha(0);
    engine::tween::Move(bundleHolder, bundeFinalPos->Position(), bundleMoveTime)
        .SetEase(bundleAnimationCurve)
        .SetDelay(startDelay)
        .SetLink(bundleHolder)
        .SetUpdate(true);
    // The canvas group is optional: without it the bundle still slides, fully visible.
    if (!bundleCanvasGroup) return;
    engine::tween::Fade(bundleCanvasGroup, 1, bundleFadeInTime)
        .SetEase(bundleFadeInEaseType)
        .SetDelay(startDelay)
        .SetLink(bundleHolder)
        .SetUpdate(true);
}

}  // namespace Voredude::UI
