#pragma once
// Single icons flown across the interface to a target, used for the boosters a player earned:
// each icon appears near the animator (optionally growing in), flies to the target's current
// place along two curves (a moving target is followed), turning and shrinking on the way, and
// the target gives a small punch when it lands.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/AnimationCurve.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Voredude::UI {

class AnimatedUiEntity : public engine::Behaviour {
public:
    enum class SpawnMode { NONE = 0, SCALE_IN = 1 };
    enum class CompletionFeedback { NONE = 0, PUNCH_SCALE = 1 };

    struct AnimationConfig {
        engine::tween::AnimationCurve MoveCurveX = engine::tween::AnimationCurve::Linear(0, 0, 1, 1);
        engine::tween::AnimationCurve MoveCurveY = engine::tween::AnimationCurve::EaseInOut(0, 0, 1, 1);
        float MoveSpeed = 1.25f;  // flights per second
        engine::tween::AnimationCurve RotationCurve = engine::tween::AnimationCurve::Linear(0, 0, 1, 1);
        float TargetRotation = 0;  // degrees about z
        engine::tween::AnimationCurve ScaleCurve = engine::tween::AnimationCurve::Linear(0, 0, 1, 1);
        engine::Vector3 TargetScale{0.6f, 0.6f, 1};
    };

    void Setup(engine::ui::RectTransform* target, const AnimationConfig& settings, SpawnMode spawnMode,
               CompletionFeedback feedback, const std::string& icon);
    // 0 before the flight, 1 on arrival.
    float Progress() const { return _progress; }
    bool Flying() const { return _flying; }

    // Designer field: the icon's glyph.
    engine::ui::Text* _image = nullptr;

protected:
    void Update(float deltaTime) override;

private:
    void Arrive();

    AnimationConfig _settings;
    engine::ui::RectTransform* _target = nullptr;
    engine::Vector2 _startPosition{};
    engine::Vector3 _startingScale{1, 1, 1};
    float _startingRotation = 0;
    CompletionFeedback _feedback = CompletionFeedback::NONE;
    float _progress = 0;
    bool _flying = false;
};

class UiEntityAnimator : public engine::Behaviour {
public:
    // A flying icon for `icon` near `spawnPoint` (world units of the interface), flown to
    // `target`.
    AnimatedUiEntity* SpawnEntity(engine::ui::RectTransform* target, engine::Vector3 spawnPoint,
                                  const std::string& icon);

    // Designer fields. The template's size (the scatter around the spawn point) and glyph size.
    engine::Vector2 _entitySize{120, 120};
    AnimatedUiEntity::SpawnMode _spawnMode = AnimatedUiEntity::SpawnMode::SCALE_IN;
    AnimatedUiEntity::CompletionFeedback _completionFeedback =
        AnimatedUiEntity::CompletionFeedback::PUNCH_SCALE;
    AnimatedUiEntity::AnimationConfig _animationSettings;

private:
    // Its own draws: where icons appear never changes what a seeded play draws.
    engine::Random _random{0x5eedb005};
};

}  // namespace Voredude::UI
