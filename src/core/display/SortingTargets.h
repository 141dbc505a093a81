#pragma once
// Stand-ins for the renderer's sprite renderer, canvas and sorting group, reduced to what the
// sorting overrides touch: a sorting-layer name and an order. The override parts name their
// targets only through SortingOverride.h, so switching to the renderer's types is a change of
// three lines there.
#include <string>

#include "engine/scene/Behaviour.h"

namespace Voredude::Utilities::Sorting::StandIn {

class SortedPart : public engine::Behaviour {
public:
    const std::string& SortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

private:
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
};

class SpriteRenderer : public SortedPart {};
class Canvas : public SortedPart {};
class SortingGroup : public SortedPart {};

}  // namespace Voredude::Utilities::Sorting::StandIn
