/*
 * Walks one pooled figure in a straight line to a target and reports its arrival. Setup collects
 * the renderers and has to run before Spawn, which draws a look for them. Move then sets the
 * target, Update covers the distance frame by frame, and DeSpawn stops the walk and switches the
 * object off. Showing and hiding change only the transparency, so a hidden pedestrian keeps
 * walking and still arrives.
 */
#include "idle/pedestrians/Pedestrian.h"

#include <cmath>

#include "core/utilities/CollectionExtensions.h"
#include "engine/core/Random.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace Voredude::Idle::Pedestrians {

namespace {
constexpr float kArrivalDistance = 0.02f;
}

void Pedestrian::Setup() {
    _renderers.clear();
    GetGameObject().GetComponentsInChildren<engine::SpriteRenderer>(_renderers, true);
}

void Pedestrian::ApplyLook() {
    // With no looks to choose from, the renderers keep the sprites they already have.
    if (_appearances.empty() || _renderers.empty()) return;
    const std::string look = Utilities::CollectionExtensions::GetRandom(_appearances);
    std::vector<std::string> parts;
    size_t start = 0;
    // Splits the look at each plus sign: "woman+dog" gives two parts, for the first two renderers.
    // Parts beyond the last renderer are dropped.
    while (start <= look.size()) {
        const size_t plus = look.find('+', start);
        parts.push_back(look.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    for (size_t i = 0; i < _renderers.size(); ++i) {
        auto* renderer = _renderers[i];
        // A renderer without a part, or whose part has no known sprite, is switched off so that it
        // does not show the picture of an earlier look.
        const bool used = i < parts.size() && engine::EmojiSprites::Has(parts[i]);
        renderer->GetGameObject().SetActive(used);
        if (used) renderer->SetSprite(engine::EmojiSprites::Get(parts[i]));
    }
}

void Pedestrian::Spawn() {
    GetGameObject().SetActive(true);
    ApplyLook();
    OnSpawned.Emit();
}

void Pedestrian::DeSpawn() {
    _moving = false;
    GetGameObject().SetActive(false);
}

void Pedestrian::Show() {
    _shown = true;
    for (auto* renderer : _renderers) {
        auto colour = renderer->GetColor();
        colour.a = 1;
        renderer->SetColor(colour);
    }
    OnShown.Emit();
}

void Pedestrian::Hide() {
    _shown = false;
    for (auto* renderer : _renderers) {
        auto colour = renderer->GetColor();
        colour.a = 0;
        renderer->SetColor(colour);
    }
    OnHidden.Emit();
}

void Pedestrian::Move(engine::Vector3 target) {
    _target = target;
    _moving = true;
}

void Pedestrian::Update(float deltaTime) {
    if (!_moving) return;
    const auto at = GetGameObject().Position();
    const engine::Vector3 to{_target.x - at.x, _target.y - at.y, 0};
    const float distance = std::sqrt(to.x * to.x + to.y * to.y);
    const float step = _speed * deltaTime;
    // Right when the walk goes right, left otherwise (straight up or down faces left).
    const bool right = to.x > 0 && distance > kArrivalDistance;
    if (right != _facesRight) {
        _facesRight = right;
        auto scale = GetGameObject().LocalScale();
        // A positive scale faces left, so facing right mirrors it. Taking the absolute value first
        // keeps the size and stops repeated turns from depending on the old sign.
        scale.x = std::fabs(scale.x) * (right ? -1.0f : 1.0f);
        GetGameObject().SetLocalScale(scale);
    }
    // The last step lands on the target instead of passing it: at speed 1.4 and a 0.1 s frame the
    // step is 0.14, so a distance of 0.1 ends here. This also catches a distance of zero before
    // the division below. The walk is marked as over before the signal, because a listener may
    // pool the pedestrian or send it off again.
    if (distance <= step || distance <= kArrivalDistance) {
        GetGameObject().SetPosition({_target.x, _target.y, at.z});
        _moving = false;
        OnReachedDestination.Emit(this);
        return;
    }
    GetGameObject().SetPosition({at.x + to.x / distance * step, at.y + to.y / distance * step, at.z});
}

}  // namespace Voredude::Idle::Pedestrians
