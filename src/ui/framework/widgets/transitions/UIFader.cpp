/*
 * Reads and tweens a canvas group's alpha for the fader; without a group the alpha reads 0.
 */
#include "ui/framework/widgets/transitions/UIFader.h"

#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Voredude::View {

float UIFader::CurrentAlpha() const {
    return _canvasGroup ? _canvasGroup->Alpha() : 0.0f;
}

engine::tween::Tween UIFader::CreateTweener(float endValue, float duration) {
    return engine::tween::Fade(_canvasGroup, endValue, duration);
}

}  // namespace Voredude::View
