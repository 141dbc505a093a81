#pragma once
// The entrance of the struggle-bundle offer: from its start place, faded out, it slides to its
// final place and fades in, once, a moment after its object starts.
#include "engine/scene/Behaviour.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class CanvasGroup;
}

namespace Voredude::UI {

class StruggleBundleAnimations : public engine::Behaviour {
public:
    // Designer fields. Objects:
    engine::GameObject* bundleHolder = nullptr;
    engine::GameObject* bundleStartPos = nullptr;
    engine::GameObject* bundeFinalPos = nullptr;
    engine::ui::CanvasGroup* bundleCanvasGroup = nullptr;
    // Animation Params:
    float startDelay = 1;
    float bundleMoveTime = 0.8f;
    float bundleFadeInTime = 0.4f;
    engine::tween::AnimationCurve bundleAnimationCurve = engine::tween::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::tween::Ease bundleFadeInEaseType = engine::tween::Ease::OutQuad;

protected:
    void Start() override;
};

}  // namespace Voredude::UI
