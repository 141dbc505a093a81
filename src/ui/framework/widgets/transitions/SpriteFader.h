#pragma once
// A fader of a sprite renderer's colour alpha.
#include "ui/framework/widgets/transitions/Fader.h"

namespace engine {
class SpriteRenderer;
}

namespace Voredude::View {

class SpriteFader : public Fader {
public:
    float CurrentAlpha() const override;

    // Designer field.
    engine::SpriteRenderer* _renderer = nullptr;

protected:
    engine::tween::Tween CreateTweener(float endValue, float duration) override;
};

}  // namespace Voredude::View
