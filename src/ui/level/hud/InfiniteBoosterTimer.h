#pragma once
// The small timer on a pre-game booster's button while its timed bonus makes it free: the
// bonus's remaining time ("12m 05s"), redrawn every frame, in an active or inactive look.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace Voredude::TimedBonus {
class TimedBonusData;
}

namespace Voredude::Gameplay::UI::BoosterButtons {

class InfiniteBoosterTimer : public engine::Behaviour {
public:
    // Looks the bonus up in the timed-bonus service (none while no service has it).
    void Setup(const std::string& bonusId);
    void SetVisual(bool isActive);
    const TimedBonus::TimedBonusData* Bonus() const { return _bonus; }
    bool IsActiveLook() const { return _isActiveLook; }

    // Designer fields (colours stand in for the sprites of the two looks).
    engine::ui::Text* _timerText = nullptr;
    engine::ui::Image* _rootImage = nullptr;
    engine::ui::Image* _barImage = nullptr;
    engine::Color _activeRootColor{0.16f, 0.45f, 0.49f, 1};
    engine::Color _activeBarColor{1.0f, 0.78f, 0.28f, 1};
    engine::Color _inactiveRootColor{0.62f, 0.66f, 0.70f, 1};
    engine::Color _inactiveBarColor{0.86f, 0.93f, 0.93f, 1};

protected:
    void Update(float deltaTime) override;

private:
    const TimedBonus::TimedBonusData* _bonus = nullptr;
    bool _isActiveLook = true;
};

}  // namespace Voredude::Gameplay::UI::BoosterButtons
