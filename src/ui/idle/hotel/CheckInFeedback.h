#pragma once
// An icon over a hotel character (the check-in bell over a client at the desk, the coins over a
// guest whose stay is over): fades in and bobs up and down while shown, fades out when hidden.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class SpriteRenderer;
}

namespace Voredude::Idle::Hotel::View {

class CheckInFeedback : public engine::Behaviour {
public:
    // Designer fields.
    engine::SpriteRenderer* _icon = nullptr;
    float _fadeDuration = 0.25f;
    float _animationRaiseAmount = 0.25f;
    float _animationDuration = 0.8f;

    void Show();
    void Hide();
    bool IsShown() const { return _shown; }
    float Alpha() const { return _alpha; }

protected:
    void Start() override;
    void Update(float deltaTime) override;

private:
    void Apply();

    bool _shown = false;
    float _alpha = 0;
    float _phase = 0;
    engine::Vector3 _restPosition{};
    bool _hasRest = false;
};

}  // namespace Voredude::Idle::Hotel::View
