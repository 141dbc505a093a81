#pragma once
// A fade between shown (alpha 1) and hidden (alpha 0). Show activates the object and fades in;
// Hide fades out and deactivates the object at the end. A fade started while another runs
// replaces it at once, from the current alpha; a fade towards where the fader already is (or
// is already going) is not started again. Fades run on unscaled time unless `_scaledTime`, so
// they also play while the game is paused.
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "ui/framework/widgets/transitions/IUiTransitioner.h"

namespace Voredude::View {

class Fader : public engine::Behaviour, public IUiTransitioner {
public:
    engine::Signal<bool>& OnFinished() override { return onFinished_; }
    // A fade is alive and playing.
    bool IsTransitioning() const override;
    // The fader's own object is active (alpha is not considered).
    bool IsShowing() const override;
    virtual float CurrentAlpha() const = 0;
    void Show() override;
    void Hide() override;
    // Showing and fully opaque.
    bool IsShowingAndActive() const { return IsShowing() && CurrentAlpha() >= 1; }

    // Designer fields.
    float _fadeDuration = 0.5f;
    bool _scaledTime = false;

protected:
    // A tween of the alpha towards `endValue`.
    virtual engine::tween::Tween CreateTweener(float endValue, float duration) = 0;

    engine::tween::Sequence _sequence;
    bool _currentFadeTarget = false;

private:
    void Fade(bool show);
    void EndFade(bool shown);
    engine::Signal<bool> onFinished_;
};

}  // namespace Voredude::View
