#pragma once
// A button that returns from its screen.
#include "ui/framework/screens/ScreenReturnButtonBase.h"

namespace Voredude::UI {

class ReturnScreenButton : public ScreenReturnButtonBase {
public:
    // Designer field. Buttons:
    engine::ui::Button* _returnButton = nullptr;

protected:
    engine::ui::Button* TargetButton() const override { return _returnButton; }
};

}  // namespace Voredude::UI
