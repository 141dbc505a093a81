#pragma once
// The idle ad gift's button on the map's HUD: shown while the ad-gift window runs (the clock
// "IdleAdPlacementClock"), which opens for 24 hours at an evaluation while the welcome-back offer
// is active; hidden during a level, evaluated again when the level-end screens finish, hidden
// when the gift is taken.
#include <functional>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace engine::ui {
class Button;
}
namespace Voredude::Gameplay::Events {
class LevelBeginEvent;
class LevelEndUIFinishedEvent;
}  // namespace Voredude::Gameplay::Events
namespace Voredude::View {
class UIFader;
}

namespace Voredude::Idle {

class IIdleScreenAdPlacementGift;

class IdleAdGiftButton : public engine::Behaviour {
public:
    bool ShouldShowOffer();
    void SetupButtonVisibility();
    void SetupButtonVisibility(bool shouldShow);
    bool IsShown() const { return _shown; }

    // Designer fields.
    View::UIFader* _uiFader = nullptr;
    engine::ui::Button* _button = nullptr;
    // Whether the welcome-back offer runs; unset: the welcome-back service is asked.
    std::function<bool()> _isWelcomeBackOfferActive;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void HandleOnAdClockStopped();
    void HandleLevelBegun(Gameplay::Events::LevelBeginEvent*);
    void HandleLevelEnded(Gameplay::Events::LevelEndUIFinishedEvent*);

    IIdleScreenAdPlacementGift* _idleScreenAdPlacementGift = nullptr;
    engine::ScopedConnection _clockStopped;
    bool _listening = false;
    bool _shown = false;
};

}  // namespace Voredude::Idle
