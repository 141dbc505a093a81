/*
 * Reads and tweens the alpha of a sprite's colour for the fader; without a renderer the alpha
 * reads 0.
 */
#include "ui/framework/widgets/transitions/SpriteFader.h"

#include "engine/render/SpriteRenderer.h"

namespace Voredude::View {

float SpriteFader::CurrentAlpha() const {
    return _renderer ? _renderer->GetColor().a : 0.0f;
}

engine::tween::Tween SpriteFader::CreateTweener(float endValue, float duration) {
    if (!_renderer) return {};
    // The lambdas hold this pointer, not the fader, so changing _renderer does not redirect a
    // running fade.
    auto* renderer = _renderer;
    return engine::tween::ToAlpha([renderer] { return renderer->GetColor(); },
                                  [renderer](engine::Color c) { renderer->SetColor(c); }, endValue, duration)
        .SetTarget(static_cast<const engine::Object*>(renderer));
}

}  // namespace Voredude::View
