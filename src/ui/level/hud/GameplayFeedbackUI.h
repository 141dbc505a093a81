#pragma once
// One floating feedback item: an icon with a "+N" amount when it stands for more than one,
// rising where it appeared, flying to the HUD goal or shrinking away. Every move runs in
// unscaled time, so items keep moving while the level is paused.
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace Voredude::Gameplay::UI {

class GameplayFeedbackUI : public engine::Behaviour {
public:
    engine::Signal<GameplayFeedbackUI*> OnCompleted;

    void Setup(const std::string& icon, int increment);
    int Increment() const { return _increment; }
    void PlayVerticalMovementAnimation(engine::Vector3 position);
    void MoveToTargetAndDestroy(engine::Vector3 target);
    void ScaleAndDestroy();
    void PlayFade();

    // An item from the built-in template under `parent`, placed at the world position.
    static GameplayFeedbackUI* Spawn(engine::GameObject* parent, engine::Vector3 position);

    // Designer fields. UI:
    engine::ui::CanvasGroup* _canvasGroup = nullptr;
    engine::ui::Text* _paymentImage = nullptr;
    engine::ui::Text* _totalPaidText = nullptr;
    // Animation:
    float _moveToTargetDuration = 0.6f;
    float _verticalMovementEndValue = 80;
    float _verticalMovementDuration = 0.5f;
    float _scaleAnimationDuration = 0.25f;
    float _fadeDuration = 0.6f;

private:
    void Complete(bool destroy);
    int _increment = 0;
};

}  // namespace Voredude::Gameplay::UI
