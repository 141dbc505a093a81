#pragma once
// Switches a component on only while at least one watched child is active.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "ui/framework/widgets/layout/ActiveChildrenSwitch.h"

namespace Voredude::UI::UiUtil {

class EnableComponentIfAnyChildIsEnabled : public ActiveChildrenSwitch {
public:
    // Designer field.
    engine::Ref<engine::Behaviour> component;

protected:
    void Apply(int activeChildren) override;
};

}  // namespace Voredude::UI::UiUtil
