#pragma once
// One booster on screen: its icon, how many are left, whether it is locked, free or infinite,
// used (in a level) or chosen (before one) when tapped. Any change of the booster redraws it.
// The look, first match wins:
//   free: enabled tint, infinity badge, tappable;
//   not available (the booster switch is off): disabled tint, greyscale, lock, not tappable;
//   none left: disabled tint, store badge, not tappable;
//   otherwise: enabled tint, the count, tappable.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
namespace Voredude::Boosters {
class Booster;
}

namespace Voredude::Gameplay::UI::BoosterButtons {

class BoosterButton : public engine::Behaviour {
public:
    engine::Signal<BoosterButton*> OnPressed;

    virtual void Setup(Boosters::Booster* booster);
    virtual void Dispose();
    // The tap: uses the booster, then raises OnPressed.
    virtual void UseBooster();
    virtual void RefreshState();

    Boosters::Booster* Booster() const { return _booster; }
    bool IsGreyscale() const { return _isGreyscale; }

    // Designer fields. UI:
    engine::ui::Button* _useBoosterButton = nullptr;
    engine::ui::Image* _boosterImage = nullptr;
    engine::GameObject* _storeRoot = nullptr;
    engine::GameObject* _amountRoot = nullptr;
    engine::ui::Text* _amountText = nullptr;
    engine::GameObject* _infinityRoot = nullptr;
    engine::GameObject* _lockedRoot = nullptr;
    engine::Color _enabledColor{1, 1, 1, 1};
    engine::Color _disabledColor{1, 1, 1, 1};

protected:
    void OnDestroy() override;
    // Builds the common look under `root` (a round tap target of `size` design pixels): the
    // icon, the count, and the store, infinity and lock badges; sets the fields above.
    void BuildLook(engine::GameObject& root, float size);

private:
    void SetGreyscale(bool on);

    Boosters::Booster* _booster = nullptr;
    uint64_t _tap = 0;
    engine::ScopedConnection _changed;
    bool _isGreyscale = false;
};

}  // namespace Voredude::Gameplay::UI::BoosterButtons
