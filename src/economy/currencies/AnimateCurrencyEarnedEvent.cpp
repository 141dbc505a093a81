/*
 * Turns a UI transform, or a rectangle given directly, into the start area of the earned-currency
 * animation, carried with the amount and the completion callback.
 */
#include "economy/currencies/AnimateCurrencyEarnedEvent.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Voredude::Currencies {

AnimateCurrencyEarnedEvent::AnimateCurrencyEarnedEvent(Cost amount, const engine::ui::RectTransform& origin,
                                                       std::function<void()> completeCallback)
    : _amount(std::move(amount)), _completeCallback(std::move(completeCallback)) {
    auto position = origin.Position();
    auto size = origin.Size();
    // Position is the centre, so half the size is taken off: centre (100, 50) and size (40, 20)
    // start at (80, 40).
    _origin = engine::Rect(position.x - size.x / 2, position.y - size.y / 2, size.x, size.y);
}

}  // namespace Voredude::Currencies
