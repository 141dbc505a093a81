#pragma once
// One bump of its object: up to `_bumpFinalSize` and back to 1, each over `_bumpDuration`.
// Bound to a designer event (a button click, a counter change).
#include "engine/scene/Behaviour.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

class BumpAnimation : public engine::Behaviour {
public:
    void PlayBumpAnimation();

    // Designer fields.
    float _bumpFinalSize = 1.2f;
    float _bumpDuration = 0.4f;
    engine::tween::Ease _bumpEaseType = engine::tween::Ease::OutQuad;
    engine::tween::Ease _bumpReturnEaseType = engine::tween::Ease::OutQuad;

protected:
    void Start() override;

private:
    engine::GameObject* transform_ = nullptr;
};
