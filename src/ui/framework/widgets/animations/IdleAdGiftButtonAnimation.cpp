/*
 * Builds one endless sequence at start, mixing appended steps, which follow one another, with
 * steps inserted at a computed time, which overlap. The base, the icon and the highlight are each
 * left out when not set, while the waits between them remain.
 */
#include "ui/framework/widgets/animations/IdleAdGiftButtonAnimation.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"

using namespace engine::tween;

void IdleAdGiftButtonAnimation::Start() {
    if (_highlight) _highlight->SetLocalPosition(_highlight->LocalPosition());
    loop_ = NewSequence();
    // This wait is a step of the sequence itself, so it comes back in every round, not just the
    // first.
    loop_.AppendInterval(_startDelay);
    if (_buttonBase) {
        engine::Vector3 one{1, 1, 1};
        loop_.Append(Scale(_buttonBase, _buttonBaseFinalScale, _buttonBaseTime).SetEase(_buttonBaseAnimCurve))
            .Append(Scale(_buttonBase, one, _buttonBaseTime).SetEase(_buttonBaseAnimCurve))
            .Append(Scale(_buttonBase, _buttonBaseFinalScale, _buttonBaseTime)
                        .SetEase(_buttonBaseReturnAnimCurve))
            .Append(Scale(_buttonBase, one, _buttonBaseTime).SetEase(_buttonBaseAnimCurve));
    }
    loop_.AppendInterval(_delay);
    // The icon's x stretch follows the wait; the rest starts at the time the base's pulses end
    // (without a base, the x stretch therefore starts four base steps earlier).
    float together = _startDelay + _delay + 4 * _buttonBaseTime;
    // With the defaults and a base, `together` is 3 + 1 + 4 * 0.4 = 5.6 s, just when the appended
    // x stretch begins, so all three axes start at once.
    if (_buttonIcon) {
        loop_.Append(
            ScaleX(_buttonIcon, _buttonIconFinalScale.x, _buttonIconTime).SetEase(_buttonIconAnimCurveX));
        loop_.Insert(
            together,
            ScaleY(_buttonIcon, _buttonIconFinalScale.y, _buttonIconTime).SetEase(_buttonIconAnimCurveY));
        loop_.Insert(
            together,
            ScaleZ(_buttonIcon, _buttonIconFinalScale.z, _buttonIconTime).SetEase(_buttonIconAnimCurveZ));
        // The rise is relative: 10 units above wherever the icon was placed.
        loop_.Insert(
            together,
            MoveLocalY(_buttonIcon, 10, _buttonIconTime).SetRelative().SetEase(_buttonIconMoveAnimCurve));
    }
    if (_highlight && _highlightFinalPos) {
        loop_.Insert(together, MoveLocal(_highlight, _highlightFinalPos->LocalPosition(), _highlightTime)
                                   .SetEase(_highlightAnimCurve));
    }
    loop_.AppendInterval(0.3f);
    loop_.SetLoops(-1, LoopType::Restart).SetLink(&GetGameObject());
}
