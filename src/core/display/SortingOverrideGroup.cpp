/*
 * Passes an override or a reset on to each listed part, skipping null entries, and remembers the
 * last override even when the list is empty.
 */
#include "core/display/SortingOverrideGroup.h"

namespace Voredude::Utilities::Sorting {

void SortingOverrideGroup::SetSortingOverride(const std::string& layer, int order) {
    _layerOverride = layer;
    _orderOverride = order;
    for (IOverrideSorting* part : sorted) {
        if (part) part->SetSortingOverride(layer, order);
    }
}

void SortingOverrideGroup::ResetSortingOverride() {
    for (IOverrideSorting* part : sorted) {
        if (part) part->ResetSortingOverride();
    }
}

}  // namespace Voredude::Utilities::Sorting
