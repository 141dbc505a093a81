#pragma once
// Show and hide transitions behind one contract: OnFinished reports the end of each
// transition with true when it ended shown and false when it ended hidden.
#include "engine/core/Signal.h"

namespace Voredude::View {

class IUiTransitioner {
public:
    virtual ~IUiTransitioner() = default;
    virtual engine::Signal<bool>& OnFinished() = 0;
    virtual bool IsShowing() const = 0;
    virtual bool IsTransitioning() const = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
};

}  // namespace Voredude::View
