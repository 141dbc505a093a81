#pragma once
// Shows the main HUD's scroll arrows only when more than three watched buttons are active
// (the row holds three without scrolling).
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "ui/framework/widgets/layout/ActiveChildrenSwitch.h"

namespace Voredude::UI::UiUtil {

class EnableMainHUDArrowsIfChildsEnabled : public ActiveChildrenSwitch {
public:
    static constexpr int kVisibleWithoutArrows = 3;

    // Designer field.
    std::vector<engine::Ref<engine::Behaviour>> _arrows;

protected:
    void Apply(int activeChildren) override;
};

}  // namespace Voredude::UI::UiUtil
