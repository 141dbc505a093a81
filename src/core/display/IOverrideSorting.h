#pragma once
// A drawable part whose sorting layer and order can be overridden for a while and put back.
#include <string>

namespace Voredude::Utilities::Sorting {

class IOverrideSorting {
public:
    virtual ~IOverrideSorting() = default;
    virtual void SetSortingOverride(const std::string& layer, int order) = 0;
    virtual void ResetSortingOverride() = 0;
};

}  // namespace Voredude::Utilities::Sorting
