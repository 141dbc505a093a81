/*
 * Fills in whichever of the icon, text and star the designer has set, and keeps the star's endless
 * turn in a member so it can be stopped.
 */
#include "economy/display/RewardItem.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Voredude::Idle::Rewards {

void RewardItem::Setup(engine::SpritePtr rewardIcon, const std::string& amountText) {
    if (_rewardIcon) _rewardIcon->SetSprite(std::move(rewardIcon));
    if (_amountText) _amountText->SetText(amountText);
    if (_starEffect) {
        // Setup may run again on the same item, and the earlier turn never ends by itself.
        _star.Kill();
        _star = engine::tween::Rotate(_starEffect, -360, 8, engine::tween::RotateMode::WorldAxisAdd)
                    .SetEase(engine::tween::Ease::Linear)
                    .SetLoops(-1)
                    .SetLink(_starEffect);
    }
}

void RewardItem::OnDestroy() {
    _star.Kill();
}

}  // namespace Voredude::Idle::Rewards
