/*
 * Fades an icon in or out and bobs it between its rest position and a raised one. Show and Hide
 * only flip a flag; Update moves alpha and phase toward it, and Apply writes both to the sprite.
 */
#include "ui/idle/hotel/CheckInFeedback.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace Voredude::Idle::Hotel::View {

void CheckInFeedback::Start() {
    if (_icon && !_hasRest) {
        _restPosition = _icon->GetGameObject().LocalPosition();
        _hasRest = true;
    }
    Apply();
}

void CheckInFeedback::Show() {
    _shown = true;
}

void CheckInFeedback::Hide() {
    _shown = false;
}

void CheckInFeedback::Update(float deltaTime) {
    // A zero fade duration gives a step of 1, so the icon appears or vanishes in one update.
    const float step = _fadeDuration > 0 ? deltaTime / _fadeDuration : 1.0f;
    _alpha = std::clamp(_alpha + (_shown ? step : -step), 0.0f, 1.0f);
    // The phase stands still while the icon is invisible, so the next fade-in resumes the bob
    // there.
    if (_alpha > 0 && _animationDuration > 0)
        _phase = std::fmod(_phase + deltaTime / _animationDuration, 2.0f);
    Apply();
}

void CheckInFeedback::Apply() {
    if (!_icon) return;
    if (!_hasRest) {
        _restPosition = _icon->GetGameObject().LocalPosition();
        _hasRest = true;
    }
    auto color = _icon->GetColor();
    color.a = _alpha;
    _icon->SetColor(color);
    _icon->SetEnabled(_alpha > 0);
    // Up in one animation duration, down in the next.
    const float t = _phase <= 1 ? _phase : 2 - _phase;
    auto at = _restPosition;
    at.y += _animationRaiseAmount * t;
    _icon->GetGameObject().SetLocalPosition(at);
}

}  // namespace Voredude::Idle::Hotel::View
