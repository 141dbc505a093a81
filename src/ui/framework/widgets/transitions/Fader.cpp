/*
 * Drives one sequence that holds a single alpha tween made by the subclass. Show and Hide check
 * the direction of a running fade or, at rest, the current alpha; Fade then swaps the sequence,
 * and EndFade reports the result.
 */
#include "ui/framework/widgets/transitions/Fader.h"

#include "engine/scene/GameObject.h"

namespace Voredude::View {

bool Fader::IsTransitioning() const {
    return _sequence.IsActive() && _sequence.IsPlaying();
}

bool Fader::IsShowing() const {
    return GetGameObject().ActiveSelf();
}

void Fader::Show() {
    // Comes before the checks, so an inactive object already at alpha 1 is still activated; no
    // fade runs then and OnFinished is not raised.
    GetGameObject().SetActive(true);
    bool transitioning = IsTransitioning();
    if (transitioning && _currentFadeTarget) return;
    if (!transitioning && CurrentAlpha() == 1) return;
    Fade(true);
}

void Fader::Hide() {
    bool transitioning = IsTransitioning();
    if (transitioning && !_currentFadeTarget) return;
    if (!transitioning && CurrentAlpha() == 0) return;
    Fade(false);
}

void Fader::Fade(bool show) {
    // The replaced fade ends without its end handling.
    if (_sequence.IsActive()) _sequence.Kill();
    bool unscaled = !_scaledTime;
    _sequence = engine::tween::NewSequence();
    _sequence.OnComplete([this, show] { EndFade(show); }).SetUpdate(unscaled).SetLink(&GetGameObject());
    _sequence.Append(CreateTweener(show ? 1.0f : 0.0f, _fadeDuration).SetUpdate(unscaled));
    _currentFadeTarget = show;
}

void Fader::EndFade(bool shown) {
    // Listeners hear of a finished hide while the object is still active.
    onFinished_.Emit(shown);
    if (!shown) GetGameObject().SetActive(false);
}

}  // namespace Voredude::View
