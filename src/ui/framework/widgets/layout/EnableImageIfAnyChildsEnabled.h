#pragma once
// Shows an image (a group's background) only while at least one watched child is active.
#include "engine/scene/Object.h"
#include "ui/framework/widgets/layout/ActiveChildrenSwitch.h"

namespace engine::ui {
class Image;
}

namespace Voredude::UI {

class EnableImageIfAnyChildsEnabled : public ActiveChildrenSwitch {
public:
    // Designer field.
    engine::Ref<engine::ui::Image> _targetImage;

protected:
    void Apply(int activeChildren) override;
};

}  // namespace Voredude::UI
