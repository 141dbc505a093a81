#pragma once
// One reward in a reward popup: its icon and amount, a star turning slowly behind it.
#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Voredude::Idle::Rewards {

class RewardItem : public engine::Behaviour {
public:
    // Sets the icon and the text and starts the star: -360 degrees over 8 s, linear, for ever.
    virtual void Setup(engine::SpritePtr rewardIcon, const std::string& amountText);

    // Designer fields.
    engine::ui::Image* _rewardIcon = nullptr;
    engine::ui::Text* _amountText = nullptr;
    engine::GameObject* _starEffect = nullptr;

protected:
    void OnDestroy() override;

private:
    engine::tween::Tween _star;
};

}  // namespace Voredude::Idle::Rewards
