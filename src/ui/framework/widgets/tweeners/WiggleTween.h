#pragma once
// Wiggles its object around where it stood when Play was called: each step moves it to a
// random point within `_wiggleDistance` (x and y) of that start, over `_wiggleSpeed` seconds,
// then the next step begins. Every step is measured from the same start, so the object never
// drifts; the wiggle runs until the object is destroyed.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"

namespace Voredude::UI::Tweeners {

class WiggleTween : public engine::Behaviour {
public:
    void Play();
    engine::Vector3 StartPosition() const { return _startPosition; }
    engine::Vector3 DestinationPosition() const { return _destinationPosition; }

    // Designer fields.
    bool _playOnAwake = false;
    engine::tween::AnimationCurve _curve = engine::tween::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Vector3 _wiggleDistance{10, 10, 0};
    float _wiggleSpeed = 1;  // seconds per step

protected:
    void Start() override;

private:
    void Step();
    engine::Vector3 _startPosition;
    engine::Vector3 _destinationPosition;
    engine::tween::Tween tween_;
};

}  // namespace Voredude::UI::Tweeners
