#pragma once
// The courier's two buttons in the level interface, as the level player sees them.
#include "engine/core/Signal.h"

namespace Voredude::Gameplay::Playing {

class ICourierReleaseView {
public:
    virtual ~ICourierReleaseView() = default;
    // The player asked the courier to release what it carries.
    virtual engine::Signal<>& OnRelease() = 0;
    virtual void SetHasItem(bool hasItem) = 0;
    virtual void SetCanRelease(bool canRelease) = 0;
};

class ICourierCancelView {
public:
    virtual ~ICourierCancelView() = default;
    // The player asked the courier to cancel its last order.
    virtual engine::Signal<>& OnCancel() = 0;
    virtual void SetCanCancel(bool canCancel) = 0;
    virtual void SetBlocked(bool blocked) = 0;
};

}  // namespace Voredude::Gameplay::Playing
