#pragma once
#include "engine/core/Signal.h"

namespace Voredude::Gameplay::Workstations {

// The dirt of a service station: the station decides when it turns dirty and when cleaning
// is allowed; a worker cleans it through the part's cleaning task.
class ICleanable {
public:
    virtual ~ICleanable() = default;
    // Raised with the new dirty state whenever it changes.
    virtual engine::Signal<bool>& OnDirtyChanged() = 0;
    virtual bool IsDirty() const = 0;
    virtual void SetCleaningDuration(float cleaningDuration) = 0;
    virtual void SetDirty(bool isDirty) = 0;
    virtual void SetCanClean(bool canClean) = 0;
};

}  // namespace Voredude::Gameplay::Workstations
