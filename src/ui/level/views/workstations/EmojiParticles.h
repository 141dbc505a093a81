#pragma once
// The stations' effects (service bubbles, sparkles of a clean station, booster glow) drawn as
// the emoji sprites below this object, in place of a particle system. Playing shows the object
// and makes its sprites pulse; stopping ends the emission and lets the shown sprites fade out
// over `_lifetime`; clearing hides them at once. Effects on child objects play and stop with
// their parent unless a call says otherwise. Everything runs from this object's own frame
// update, so nothing outlives it.
#include <vector>

#include "engine/scene/Behaviour.h"

namespace engine {
class SpriteRenderer;
}

namespace Voredude::Gameplay::Workstations::View {

class EmojiParticles : public engine::Behaviour {
public:
    // Designer fields.
    float _lifetime = 0.4f;   // seconds the shown sprites take to fade after a stop
    float _pulse = 0.12f;     // scale swing while emitting
    float _pulseSpeed = 7.f;  // radians per second
    // A one-off burst (a finished service, a cleaned station) stops itself after this many
    // seconds of emitting; 0: it emits until stopped.
    float _burstSeconds = 0.f;

    void Play(bool withChildren = true);
    // Ends the emission; `clear` also removes the shown sprites at once.
    void Stop(bool withChildren = true, bool clear = false);
    void StopAndClear(bool withChildren = true) { Stop(withChildren, true); }

    bool IsEmitting() const { return _emitting; }
    // Emitting, or sprites still fading out.
    bool IsAlive() const { return _emitting || _fade > 0; }
    // Plays begun since the object was made.
    int PlayCount() const { return _playCount; }

protected:
    void Awake() override;
    void Update(float deltaTime) override;

private:
    void Apply(float alpha, float scale);
    std::vector<EmojiParticles*> Children() const;

    std::vector<engine::SpriteRenderer*> _renderers;
    std::vector<float> _alphas;
    bool _emitting = false;
    float _fade = 0;     // seconds of fading left
    float _emitted = 0;  // seconds since the last play
    float _time = 0;
    int _playCount = 0;
};

}  // namespace Voredude::Gameplay::Workstations::View
