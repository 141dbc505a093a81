#pragma once
// A button that returns from its screen (a return, not a close, as the screens were designed).
#include "ui/framework/screens/ScreenReturnButtonBase.h"

namespace Voredude::UI {

class CloseScreenButton : public ScreenReturnButtonBase {
public:
    // Designer field. Buttons:
    engine::ui::Button* _closeButton = nullptr;

protected:
    engine::ui::Button* TargetButton() const override { return _closeButton; }
};

}  // namespace Voredude::UI
