#pragma once
#include "core/KVEvent.h"
#include "engine/core/Math.h"

namespace Voredude::UI {

// A tap that may select a tooltip, at a screen position.
class TrySelectTooltipEvent : public PetShopEvent {
public:
    explicit TrySelectTooltipEvent(engine::Vector2 position) : Position(position) {}
    engine::Vector2 Position;
};

// Hides the selected tooltip; sent without an event object.
class HideCurrentTooltipEvent : public PetShopEvent {};

}  // namespace Voredude::UI
