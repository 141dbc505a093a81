/*
 * Starts the looping effects of the character picture and, separately, the entrance of its speech
 * bubble. PlayEffects starts endless tweens and returns at once, while PlaySpeechBubble gives a
 * task that can be awaited. Missing glow, stars or marks are skipped.
 */
#include "ui/framework/widgets/animations/CharacterWithGlow.h"

#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Text.h"
#include "ui/framework/widgets/tweeners/WiggleTween.h"

namespace Voredude::UI {

using namespace engine::tween;

namespace {

struct PulseStep {
    float scale, duration;
};

// An endless pulse through the steps (x and y scaled, z flat), each step with the default ease.
void Pulse(engine::GameObject* mark, std::initializer_list<PulseStep> steps) {
    if (!mark) return;
    auto sequence = NewSequence();
    for (PulseStep s : steps) sequence.Append(Scale(mark, engine::Vector3{s.scale, s.scale, 0}, s.duration));
    sequence.SetLoops(-1, LoopType::Restart).SetLink(mark);
}

}  // namespace

void CharacterWithGlow::PlayEffects() {
    if (_glowEffect) {
        // Relative and linear, a full turn ends at the angle where it began, so the restart shows
        // no jump or change of speed.
        Rotate(_glowEffect, 360, 16, RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Restart);
    }
    for (auto* star : _starTweens) {
        if (star) star->Play();
    }
    // Both marks take 0.66 + 0.67 + 0.66 + 0.5 = 2.49 s a round, which keeps them in step.
    Pulse(_exclamationA, {{1.18f, 0.66f}, {0.96f, 0.67f}, {1.09f, 0.66f}, {1.0f, 0.5f}});
    Pulse(_exclamationB, {{1.22f, 0.66f}, {1.31f, 0.67f}, {1.18f, 0.66f}, {1.4f, 0.5f}});
}

void CharacterWithGlow::SetText(const std::string& text) {
    if (_text) _text->SetText(text);
}

engine::Task<> CharacterWithGlow::PlaySpeechBubble() {
    return StartTask([this] { return SpeechBubble(); });
}

engine::Task<> CharacterWithGlow::SpeechBubble() {
    engine::tween::Fade(_speechBubbleGroup, 1, 0.5f);
    if (_speechBubbleTransform) {
        // The designed place is read first, as it is the end of the move: a bubble at x 20 jumps
        // to -157 and springs back to 20.
        engine::Vector3 at = _speechBubbleTransform->LocalPosition();
        _speechBubbleTransform->SetLocalPosition({at.x - 177, at.y, 0});
        MoveLocalX(_speechBubbleTransform, at.x, 0.5f).SetEase(Ease::OutElastic);
    }
    // The wait matches the 0.5 s of the fade and the move.
    co_await engine::Delay(500);
}

}  // namespace Voredude::UI
