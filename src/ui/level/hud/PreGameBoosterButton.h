#pragma once
// The toggle of one pre-game booster before a level: a tap selects it for the next level or
// takes it out again (the booster is used only when that level begins). A selected booster
// shows its mark and glow and loops the selection sound; an infinite one (its timed bonus
// runs) starts selected and shows its timer in place of the count; a locked one cannot show
// as selected and explains itself in a tooltip.
#include <string>

#include "ui/level/hud/BoosterButton.h"

namespace ZizivodiVuruv {
class SoundPlayer;
}
namespace Voredude::Boosters {
class PreGameBooster;
}
namespace Voredude::UI {
class MessageTooltip;
}

namespace Voredude::Gameplay::UI::BoosterButtons {

class InfiniteBoosterTimer;

class PreGameBoosterButton : public BoosterButton {
public:
    // Builds the button's objects (as the in-game one, plus the selected mark, the glow, the
    // infinite timer and the locked tooltip) under `parent` and gives the button.
    static PreGameBoosterButton* Create(engine::GameObject& parent);

    void Setup(Boosters::Booster* booster) override;
    void Dispose() override;
    // The tap: toggles the selection; a locked booster also shows its tooltip.
    void UseBooster() override;
    void RefreshState() override;

    bool IsSelected() const { return _isSelected; }
    Boosters::PreGameBooster* PreGameBooster() const { return _preGameBooster; }
    // Whether it shows as selected (selected, and available or infinite).
    bool ShownSelected() const { return _shownSelected; }
    bool IsSelectionSoundPlaying() const { return _soundWanted; }

    // Designer fields. In-game booster:
    engine::GameObject* _toggleRoot = nullptr;
    InfiniteBoosterTimer* _infiniteTimer = nullptr;
    engine::GameObject* _expandingCirclesParticles = nullptr;
    engine::GameObject* _glowParticle = nullptr;
    Voredude::UI::MessageTooltip* _lockedTooltip = nullptr;
    std::string _lockedTable = "Boosters";
    std::string _lockedTableEntry = "booster_locked";

protected:
    void OnDestroy() override;

private:
    void Toggle();
    void UpdateSound(bool selected);
    void StopSound();

    Boosters::PreGameBooster* _preGameBooster = nullptr;
    bool _isSelected = false;
    bool _shownSelected = false;
    bool _soundWanted = false;
    ZizivodiVuruv::SoundPlayer* _soundPlayer = nullptr;
    engine::ScopedConnection _soundStopped;
};

}  // namespace Voredude::Gameplay::UI::BoosterButtons
