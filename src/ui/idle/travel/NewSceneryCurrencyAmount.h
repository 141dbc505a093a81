#pragma once
// One currency of a completed shop's reward on the new-scenery screen: its icon and "+amount";
// Fly sends that amount from the icon to the HUD.
#include "economy/currencies/Cost.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Voredude::Idle::UI::NewScenery {

class NewSceneryCurrencyAmount : public engine::Behaviour {
public:
    void Setup(const Currencies::CurrencyType* currency, int amount);
    // Raises AnimateCurrencyEarnedEvent with this entry, from the icon, with no callback.
    void Fly();
    const Currencies::Cost::Data& RewardData() const { return _rewardData; }

    // The object template: a view under `parent`, as the scene designs it.
    static NewSceneryCurrencyAmount* Create(engine::GameObject* parent);

    // Designer fields.
    engine::ui::Image* _image = nullptr;
    engine::ui::Text* _ammountText = nullptr;

private:
    Currencies::Cost::Data _rewardData;
};

}  // namespace Voredude::Idle::UI::NewScenery
