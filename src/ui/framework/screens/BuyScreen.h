#pragma once
// The base of screens built around a cost button (the gem conversion, the out-of-lives offer).
#include "ui/framework/screens/UIScreen.h"

namespace Voredude::UI {

class CostButton;

class BuyScreen : public UIScreen {
public:
    CostButton* GetCostButton() const { return _costButton; }
    void SetCostButton(CostButton* button) { _costButton = button; }

    // Designer field.
    CostButton* _costButton = nullptr;
};

}  // namespace Voredude::UI
