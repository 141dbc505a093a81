/*
 * Tints the marker once through Setup, then shrinks it each Update in proportion to the time left.
 */
#include "level/controller/SelectionFeedback.h"

#include <algorithm>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace Voredude::Gameplay {

// A lifetime of zero or less becomes 0.001, which keeps the division in Update defined.
SelectionFeedback::SelectionFeedback(Settings settings, engine::SpriteRenderer* renderer)
    : _lifetime(settings.Lifetime > 0 ? settings.Lifetime : 0.001f),
      _hitColor(settings.HitColor),
      _missColor(settings.MissColor),
      _renderer(renderer),
      _remaining(_lifetime) {}

void SelectionFeedback::Setup(bool didHit) {
    if (_renderer) _renderer->SetColor(didHit ? _hitColor : _missColor);
}

void SelectionFeedback::Update(float deltaTime) {
    _remaining -= deltaTime;
    // With a lifetime of 5 and 2 left the scale is 0.4; the clamp keeps the last, overshooting
    // frame from going negative.
    float scale = std::clamp(_remaining / _lifetime, 0.0f, 1.0f);
    GetGameObject().SetLocalScale({scale, scale, scale});
    if (_remaining <= 0) engine::GameObject::Destroy(&GetGameObject());
}

}  // namespace Voredude::Gameplay
