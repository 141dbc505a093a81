/*
 * Plays a grow step and then a return step in one sequence, by default 1 to 1.2 and back in 0.8 s.
 */
#include "ui/framework/widgets/animations/BumpAnimation.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"

using namespace engine::tween;

void BumpAnimation::Start() {
    transform_ = &GetGameObject();
}

void BumpAnimation::PlayBumpAnimation() {
    // A designer event may arrive before Start has run, hence the fallback.
    engine::GameObject* target = transform_ ? transform_ : &GetGameObject();
    NewSequence()
        .Append(Scale(target, _bumpFinalSize, _bumpDuration).SetEase(_bumpEaseType))
        .Append(Scale(target, 1.0f, _bumpDuration).SetEase(_bumpReturnEaseType))
        .SetLink(target);
}
