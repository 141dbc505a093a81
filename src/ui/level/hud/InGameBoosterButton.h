#pragma once
// The HUD's button of one in-game booster: a tap uses the booster on the running level; a use
// that took effect plays the booster sound, one that found nothing to act on says so in the
// log and plays the closing sound (and spends nothing).
#include "engine/core/Signal.h"
#include "ui/level/hud/BoosterButton.h"

namespace Voredude::Boosters {
class InGameBooster;
}

namespace Voredude::Gameplay::UI {
class DirectIAPButton;
}

namespace Voredude::Gameplay::UI::BoosterButtons {

class InGameBoosterButton : public BoosterButton {
public:
    // Builds the button's objects (a round button with the icon, the count, the store,
    // infinity and lock badges) under `parent` and gives the button.
    static InGameBoosterButton* Create(engine::GameObject& parent);

    void Setup(Boosters::Booster* booster) override;
    void Dispose() override;

    Boosters::InGameBooster* InGameBooster() const { return _inGameBooster; }

    // The store badge's purchase (optional).
    DirectIAPButton* _directIAPButton = nullptr;

private:
    void HandlePerformed(bool performed);

    Boosters::InGameBooster* _inGameBooster = nullptr;
    engine::ScopedConnection _performed;
};

}  // namespace Voredude::Gameplay::UI::BoosterButtons
