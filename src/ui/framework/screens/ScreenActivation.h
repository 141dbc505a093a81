#pragma once
// One entry of the screen history: the open screen, the asset it was opened from and how it
// was opened. The record remembers whether the screen's object still lives, so a record whose
// scene was unloaded behind the service's back reads as invalid instead of dangling.
#include <memory>

#include "engine/scene/Object.h"
#include "ui/framework/screens/IUIScreen.h"
#include "ui/framework/screens/ScreenData.h"

namespace Voredude::UI {

struct ScreenActivation {
    IUIScreen* Screen = nullptr;
    const ScreenData* Data = nullptr;
    // Opened over the previous screen, which then stays visible.
    bool IsAdditive = false;
    // Survives a close of a screen above it.
    bool IsPersistent = false;

    ScreenActivation() = default;
    ScreenActivation(IUIScreen* screen, const ScreenData* data, bool isAdditive, bool isPersistent)
        : Screen(screen), Data(data), IsAdditive(isAdditive), IsPersistent(isPersistent) {
        if (auto* object = dynamic_cast<const engine::Object*>(screen)) life_ = object->LifeToken();
    }

    // A screen is present and its scene object has not been destroyed.
    bool IsValid() const {
        if (!Screen) return false;
        return !life_ || (life_->alive && !life_->destroyRequested);
    }

    bool operator==(const ScreenActivation& o) const {
        return Screen == o.Screen && Data == o.Data && IsAdditive == o.IsAdditive &&
               IsPersistent == o.IsPersistent;
    }

private:
    std::shared_ptr<engine::Object::Life> life_;
};

}  // namespace Voredude::UI
