/*
 * Spawns an icon at a random spot near a given point and flies it to a target, after which the
 * icon destroys itself. SpawnEntity builds and places the object, and Setup records that pose as
 * the start of the flight. Update then works out position, rotation and scale from one progress
 * value, starting once the optional grow-in has ended. At full progress Arrive punches the target,
 * if asked to, and removes the icon.
 */
#include "ui/idle/UiEntityAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/level/screens/LevelScreens.h"

namespace Voredude::UI {

namespace {

// Keeps a curve that overshoots, say to 1.1 or -0.1, from carrying a value past either end of its
// range.
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// The object's current pose becomes the start of the flight, so position, rotation, scale and
// _image must be set before this call.
void AnimatedUiEntity::Setup(engine::ui::RectTransform* target, const AnimationConfig& settings,
                             SpawnMode spawnMode, CompletionFeedback feedback, const std::string& icon) {
    _settings = settings;
    _target = target;
    _feedback = feedback;
    const auto at = GetGameObject().Position();
    _startPosition = {at.x, at.y};
    _startingScale = GetGameObject().LocalScale();
    _startingRotation = GetGameObject().Rotation();
    if (_image) _image->SetText(Gameplay::UI::SpriteTag(icon));
    switch (spawnMode) {
        case SpawnMode::NONE:
            _flying = true;
            break;
        case SpawnMode::SCALE_IN: {
            // Comes after the scale was saved above. The other way round, the icon would grow to a
            // size of zero.
            GetGameObject().SetLocalScale({0, 0, 1});
            engine::Ref<AnimatedUiEntity> self(this);
            engine::tween::Scale(&GetGameObject(), _startingScale, 1)
                .SetEase(engine::tween::Ease::OutElastic)
                .SetLink(&GetGameObject())
                .OnComplete([self] {
                    if (auto* live = self.Get()) live->_flying = true;
                });
            break;
        }
        // An icon with an unknown mode would never start flying and so never arrive, so it is
        // destroyed here.
        default:
            engine::Log::Error("[UiEntityAnimator] Spawn mode out of range: " +
                               std::to_string(static_cast<int>(spawnMode)));
            engine::GameObject::Destroy(&GetGameObject());
    }
}

void AnimatedUiEntity::Update(float deltaTime) {
    if (!_flying) return;
    // With the default speed of 1.25, a frame of 0.1 s adds 0.125 and the flight takes 0.8 s. The
    // lower bound keeps a zero or negative speed moving forward, though very slowly.
    _progress = std::min(1.0f, _progress + deltaTime * std::max(_settings.MoveSpeed, 0.0001f));
    // Without a target the icon stays where it is, but progress still runs, so it arrives and is
    // removed.
    if (_target && !_target->GetGameObject().IsDestroyed()) {
        // The target's place now: one that moves is followed.
        const auto to = _target->GetGameObject().Position();
        const float tx = Clamp01(_settings.MoveCurveX.Evaluate(_progress));
        const float ty = Clamp01(_settings.MoveCurveY.Evaluate(_progress));
        // Measured from the start and not from the last position: from x 100 to a target at 300, a
        // curve value of 0.25 gives 150.
        GetGameObject().SetPosition({_startPosition.x + (to.x - _startPosition.x) * tx,
                                     _startPosition.y + (to.y - _startPosition.y) * ty, 0});
    }
    if (std::abs(GetGameObject().Rotation() - _settings.TargetRotation) > 0.001f) {
        // Not clamped, unlike movement and scale, so a curve above 1 turns the icon past its
        // target angle.
        const float t = _settings.RotationCurve.Evaluate(_progress);
        GetGameObject().SetRotation(_startingRotation + (_settings.TargetRotation - _startingRotation) * t);
    }
    const float s = Clamp01(_settings.ScaleCurve.Evaluate(_progress));
    const auto& to = _settings.TargetScale;
    GetGameObject().SetLocalScale({_startingScale.x + (to.x - _startingScale.x) * s,
                                   _startingScale.y + (to.y - _startingScale.y) * s,
                                   _startingScale.z + (to.z - _startingScale.z) * s});
    // Stays last, because Arrive destroys this object.
    if (_progress >= 1) Arrive();
}

void AnimatedUiEntity::Arrive() {
    _flying = false;
    switch (_feedback) {
        case CompletionFeedback::NONE:
            break;
        case CompletionFeedback::PUNCH_SCALE:
            // The punch is linked to the target and not to the icon, which is destroyed just
            // below.
            if (_target && !_target->GetGameObject().IsDestroyed())
                engine::tween::PunchScale(&_target->GetGameObject(), {0.2f, 0.2f, 0}, 0.3f, 0, 0)
                    .SetLink(&_target->GetGameObject());
            break;
        default:
            engine::Log::Error("[UiEntityAnimator] Completion feedback out of range: " +
                               std::to_string(static_cast<int>(_feedback)));
    }
    engine::GameObject::Destroy(&GetGameObject());
}

AnimatedUiEntity* UiEntityAnimator::SpawnEntity(engine::ui::RectTransform* target, engine::Vector3 spawnPoint,
                                                const std::string& icon) {
    using Kit = ScreenLayoutKit;
    // The scatter reaches a full icon size to each side: with 120 and a spawn x of 500, icons
    // appear between about 380 and 620.
    const int w = static_cast<int>(_entitySize.x), h = static_cast<int>(_entitySize.y);
    const engine::Vector3 at{spawnPoint.x + static_cast<float>(_random.Range(-w, w + 1)),
                             spawnPoint.y + static_cast<float>(_random.Range(-h, h + 1)), 0};
    auto* rect = Kit::Place(&GetGameObject(), "BoosterIcon", {0.5f, 0.5f}, _entitySize);
    engine::GameObject* go = &rect->GetGameObject();
    go->SetPosition(at);
    go->SetRotation(0);
    auto* entity = go->AddComponent<AnimatedUiEntity>();
    // Assigned before Setup, which writes the glyph into it. The default height of 120 gives a
    // glyph size of 84.
    entity->_image = Kit::Label(Kit::Fill(go, "Image"), "", _entitySize.y * 0.7f, Kit::kInk);
    entity->_image->SetRichText(true);
    entity->Setup(target, _animationSettings, _spawnMode, _completionFeedback, icon);
    return entity;
}

}  // namespace Voredude::UI
