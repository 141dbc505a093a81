#pragma once
// A designer-configured tween on a scene object: Play builds and starts it, Setup (called by
// the owner, never by the tweener itself) plays it when `_playOnAwake` and puts the start
// value in place, Complete reports the end through OnCompleted.
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Voredude::UI::Tweeners {

class Tweener : public engine::Behaviour {
public:
    engine::Signal<> OnCompleted;

    float Duration() const { return _duration; }
    engine::tween::Ease Ease() const { return _ease; }
    int Loops() const { return _loops; }
    // The last tween Play made.
    const engine::tween::Tween& Tween() const { return tween_; }
    void SetTween(engine::tween::Tween tween) { tween_ = std::move(tween); }

    virtual engine::tween::Tween Play() = 0;
    virtual void Setup();
    virtual void Complete();

    // Designer fields.
    bool _playOnAwake = false;
    float _duration = 1;
    engine::tween::Ease _ease = engine::tween::Ease::OutQuad;
    int _loops = 1;  // -1: endless

private:
    engine::tween::Tween tween_;
};

}  // namespace Voredude::UI::Tweeners
