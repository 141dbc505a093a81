#pragma once
// Clips the children of its object to its rectangle, for drawing and for pointer hits alike.
// The object's own graphic is drawn unless `showMaskGraphic` is off.
#include "engine/scene/Behaviour.h"

namespace engine::ui {

class Mask : public Behaviour {
public:
    bool ShowMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool v) { showMaskGraphic_ = v; }

private:
    bool showMaskGraphic_ = true;
};

}  // namespace engine::ui
