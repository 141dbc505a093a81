#pragma once
// Asks the HUD to fly an earned amount from a place on screen to its counters, then to call
// the completion callback.
#include <functional>
#include <utility>

#include "core/KVEvent.h"
#include "economy/currencies/Cost.h"
#include "engine/core/Math.h"

namespace engine::ui {
class RectTransform;
}

namespace Voredude::Currencies {

class AnimateCurrencyEarnedEvent : public PetShopEvent {
public:
    // Origin: a rectangle of the transform's size centred on its world position.
    AnimateCurrencyEarnedEvent(Cost amount, const engine::ui::RectTransform& origin,
                               std::function<void()> completeCallback);
    AnimateCurrencyEarnedEvent(Cost amount, engine::Rect origin, std::function<void()> completeCallback)
        : _amount(std::move(amount)), _origin(origin), _completeCallback(std::move(completeCallback)) {}

    const Cost& Amount() const { return _amount; }
    engine::Rect Origin() const { return _origin; }
    // May be empty.
    const std::function<void()>& CompleteCallback() const { return _completeCallback; }

private:
    Cost _amount;
    engine::Rect _origin;
    std::function<void()> _completeCallback;
};

}  // namespace Voredude::Currencies
