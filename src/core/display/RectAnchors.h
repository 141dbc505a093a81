#pragma once
// Stand-in for the UI toolkit's rect node, reduced to its normalised anchors (0..1 of the
// parent, origin at the bottom left). SafeAreaAnchor names it only through its own header.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::Utilities::StandIn {

class RectAnchors : public engine::Behaviour {
public:
    engine::Vector2 anchorMin{0, 0};
    engine::Vector2 anchorMax{1, 1};
};

}  // namespace Voredude::Utilities::StandIn
