/*
 * Switches a station's add-on objects by upgrade level and makes the sprites of a new level glow.
 * Both entry points clamp the level first and do nothing without lists. The glow tweens a
 * MaterialColorAddition on each sprite, which mixes the sprite's remembered colour with white, so
 * a value of zero gives the original colour back.
 */
#include "ui/level/views/workstations/WorkstationAddons.h"

#include <algorithm>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace Voredude::Gameplay::Workstations {

engine::SpriteRenderer* MaterialColorAddition::Renderer() {
    if (_renderer == nullptr) {
        _renderer = GetComponent<engine::SpriteRenderer>();
        // The base colour is read once, before the first glow changes it; reading it later would
        // take a brightened colour as the original.
        if (_renderer) _base = _renderer->GetColor();
    }
    return _renderer;
}

void MaterialColorAddition::SetValue(engine::Color value) {
    _value = value;
    auto* renderer = Renderer();
    if (renderer == nullptr) return;
    // Moves a channel by a share of its distance to white: base 0.4 with add 0.5 gives 0.4 + 0.6 *
    // 0.5 = 0.7. The clamp keeps the result between base and 1.
    auto towardsWhite = [](float base, float add) { return base + (1 - base) * std::clamp(add, 0.f, 1.f); };
    renderer->SetColor({towardsWhite(_base.r, value.r), towardsWhite(_base.g, value.g),
                        towardsWhite(_base.b, value.b), renderer->GetColor().a});
}

int WorkstationAddons::ClampLevel(int level) const {
    // With three lists, level 5 gives 2 and level -1 gives 0. Empty is handled first because the
    // upper bound would be -1, below the lower one.
    if (_addonList.empty()) return -1;
    return std::clamp(level, 0, static_cast<int>(_addonList.size()) - 1);
}

void WorkstationAddons::EnableUpgrade(int level) {
    const int shown = ClampLevel(level);
    if (shown < 0) return;
    for (int i = 0; i < static_cast<int>(_addonList.size()); ++i) {
        if (i == shown) continue;
        for (auto* addon : _addonList[i].Addons)
            if (addon) addon->SetActive(false);
    }
    // Shown after the others are hidden, so an object that is also in another level's list ends up
    // active.
    for (auto* addon : _addonList[shown].Addons)
        if (addon) addon->SetActive(true);
}

void WorkstationAddons::DoSpriteGlow(int level) {
    const int shown = ClampLevel(level);
    if (shown < 0) return;
    // Ascending order makes the shown level last, so an object shared with a lower level stays
    // visible.
    for (int i = 0; i <= shown; ++i)
        for (auto* addon : _addonList[i].Addons)
            if (addon) addon->SetActive(i == shown);
    const float duration = _materialAnimationDuration;
    for (auto* addon : _addonList[shown].Addons) {
        if (addon == nullptr) continue;
        std::vector<engine::SpriteRenderer*> renderers;
        addon->GetComponentsInChildren<engine::SpriteRenderer>(renderers, true);
        for (auto* renderer : renderers) {
            auto& object = renderer->GetGameObject();
            auto* addition = object.GetComponent<MaterialColorAddition>();
            if (addition == nullptr) addition = object.AddComponent<MaterialColorAddition>();
            // A new glow takes over from one still running, from where it stands. The tweens
            // end with the sprite's object.
            engine::tween::KillByTarget(static_cast<const void*>(addition));
            engine::Ref<MaterialColorAddition> life(addition);
            // The tween reads its start value here: zero for a new addition, or the value a killed
            // glow left behind.
            auto get = [life] { return life.IsAlive() ? life->Value() : engine::Color::Clear(); };
            auto set = [life](engine::Color c) {
                if (life.IsAlive()) life->SetValue(c);
            };
            engine::tween::To(get, set, engine::Color(1, 1, 1, 1), duration)
                .SetTarget(static_cast<const void*>(addition))
                .SetLink(&object)
                .OnComplete([get, set, addition, &object, duration, life] {
                    // The way back uses the same target, so a later glow can kill it too. Both
                    // halves take the full duration: 0.75 s each makes 1.5 s.
                    if (!life.IsAlive()) return;
                    engine::tween::To(get, set, engine::Color::Clear(), duration)
                        .SetTarget(static_cast<const void*>(addition))
                        .SetLink(&object);
                });
        }
    }
}

}  // namespace Voredude::Gameplay::Workstations
