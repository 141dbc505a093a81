#pragma once
// Moves a whole character (several sorted parts) to another layer and order, and back.
#include <string>
#include <vector>

#include "core/display/IOverrideSorting.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::Utilities::Sorting {

class SortingOverrideGroup : public engine::Behaviour {
public:
    // Designer list of the parts, applied in list order.
    std::vector<IOverrideSorting*> sorted;

    // The last override applied (a reset leaves them as they were).
    const std::string& LayerOverride() const { return _layerOverride; }
    int OrderOverride() const { return _orderOverride; }

    void SetSortingOverride(const std::string& layer, int order);
    void ResetSortingOverride();

private:
    std::string _layerOverride;
    int _orderOverride = 0;
};

}  // namespace Voredude::Utilities::Sorting
