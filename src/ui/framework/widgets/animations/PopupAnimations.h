#pragma once
// A popup that grows from nothing when its object is enabled and shrinks away on
// CloseAnimation (bound to a designer event).
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

class PopupAnimations : public engine::Behaviour {
public:
    engine::tween::Tween CloseAnimation();

    // Designer fields.
    engine::GameObject* _popupRect = nullptr;
    // Open Animation Parameters:
    float _openTime = 0.3f;
    engine::tween::Ease _openEaseType = engine::tween::Ease::OutBack;
    // Close Animation Parameters:
    float _closeTime = 0.2f;
    engine::tween::Ease _closeEaseType = engine::tween::Ease::InBack;

    static constexpr engine::Vector3 kStartScale{0, 0, 0};

protected:
    void OnEnable() override;
};
