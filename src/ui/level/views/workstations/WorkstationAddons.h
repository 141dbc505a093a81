#pragma once
// The add-on objects of a station, one list per upgrade level (0 = base level), and the glow
// that marks a new level: each sprite of the level's add-ons brightens to white and back.
// The upgrade delivery screen uses it too.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace Voredude::Gameplay::Workstations {

struct AddonList {
    std::vector<engine::GameObject*> Addons;
};

// The colour-addition property of a sprite's material: the sprite is drawn brighter by this
// amount, each channel moved towards white (alpha unchanged). Made on a sprite when it first
// glows.
class MaterialColorAddition : public engine::Behaviour {
public:
    engine::Color Value() const { return _value; }
    void SetValue(engine::Color value);

private:
    engine::SpriteRenderer* Renderer();

    engine::SpriteRenderer* _renderer = nullptr;
    engine::Color _base;
    engine::Color _value = engine::Color::Clear();
};

class WorkstationAddons : public engine::Behaviour {
public:
    static constexpr float MaterialAnimationDuration = 0.75f;
    static constexpr const char* MaterialColorProperty = "_ColorAddition";

    // Designer fields.
    std::vector<AddonList> _addonList;
    float _materialAnimationDuration = MaterialAnimationDuration;

    // Shows the list of the level (clamped to the lists there are) and hides every other.
    void EnableUpgrade(int level);
    // Shows the list of the level and makes its sprites glow once; lists above stay as they are.
    void DoSpriteGlow(int level);
    // The list shown for a level, or -1 without lists.
    int ClampLevel(int level) const;
};

}  // namespace Voredude::Gameplay::Workstations
