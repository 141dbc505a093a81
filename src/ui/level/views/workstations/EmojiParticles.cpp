/*
 * Moves an effect between hidden, emitting and fading. Play starts the emission, Stop turns it
 * into a countdown in `_fade`, and Update pulses the scale, runs down the burst and the fade, and
 * hides the object at the end. Apply writes alpha and scale for both phases.
 */
#include "ui/level/views/workstations/EmojiParticles.h"

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace Voredude::Gameplay::Workstations::View {

void EmojiParticles::Awake() {
    // Hidden until played: the scene shows no effect of its own.
    GetGameObject().SetActive(false);
}

std::vector<EmojiParticles*> EmojiParticles::Children() const {
    std::vector<EmojiParticles*> all;
    GetGameObject().GetComponentsInChildren<EmojiParticles>(all, true);
    std::vector<EmojiParticles*> children;
    for (auto* p : all)
        if (p != this) children.push_back(p);
    return children;
}

void EmojiParticles::Play(bool withChildren) {
    // Collected at the first play, each sprite's own alpha at the same index in `_alphas`; later
    // plays reuse both lists.
    if (_renderers.empty()) {
        GetGameObject().GetComponentsInChildren<engine::SpriteRenderer>(_renderers, true);
        for (auto* r : _renderers) _alphas.push_back(r->GetColor().a);
    }
    ++_playCount;
    _emitting = true;
    _fade = 0;
    _emitted = 0;
    GetGameObject().SetActive(true);
    Apply(1, 1);
    if (withChildren)
        for (auto* child : Children()) child->Play(false);
}

void EmojiParticles::Stop(bool withChildren, bool clear) {
    if (withChildren)
        for (auto* child : Children()) child->Stop(false, clear);
    // Only a stop that ends an emission starts the fade, so a repeated stop does not restart it.
    const bool wasEmitting = _emitting;
    _emitting = false;
    if (clear) {
        _fade = 0;
        GetGameObject().SetActive(false);
    } else if (wasEmitting) {
        _fade = _lifetime;
    }
}

void EmojiParticles::Update(float deltaTime) {
    _time += deltaTime;
    if (_emitting) {
        _emitted += deltaTime;
        if (_burstSeconds > 0 && _emitted >= _burstSeconds) {
            Stop(false);
            return;
        }
        Apply(1, 1 + _pulse * std::sin(_time * _pulseSpeed));
        return;
    }
    if (_fade <= 0) return;
    _fade -= deltaTime;
    if (_fade <= 0) {
        _fade = 0;
        GetGameObject().SetActive(false);
        return;
    }
    // With `_lifetime` 0.4 and 0.1 seconds left, the sprites show a quarter of their own alpha.
    Apply(_lifetime > 0 ? _fade / _lifetime : 0, 1);
}

void EmojiParticles::Apply(float alpha, float scale) {
    for (size_t i = 0; i < _renderers.size(); ++i) {
        auto c = _renderers[i]->GetColor();
        // Scaled from the stored alpha: scaling the current one would compound frame after frame.
        c.a = _alphas[i] * alpha;
        _renderers[i]->SetColor(c);
    }
    GetGameObject().SetLocalScale({scale, scale, 1});
}

}  // namespace Voredude::Gameplay::Workstations::View
