/*
 * Turns a button's click into a return from the screen, listening only between OnEnable and
 * OnDisable.
 */
#include "ui/framework/screens/ReturnScreenButton.h"

#include "engine/ui/Button.h"
#include "ui/framework/screens/CloseScreenButton.h"
#include "ui/framework/screens/UIScreen.h"

namespace Voredude::UI {

void ReturnScreenButton::Awake() {
    if (!_uiScreen) _uiScreen = FindScreenAbove(GetGameObject());
}

void ReturnScreenButton::OnEnable() {
    if (!_returnButton) return;
    // OnDisable takes the listener off this button, even when the public field points to another
    // one by then.
    wired_ = _returnButton;
    listener_ = wired_->OnClick().AddListener([this] { HandleClick(); });
}

void ReturnScreenButton::OnDisable() {
    if (wired_ && !wired_->IsDestroyed()) wired_->OnClick().RemoveListener(listener_);
    wired_ = nullptr;
}

void ReturnScreenButton::HandleClick() {
    if (_uiScreen) _uiScreen->Return();
}

}  // namespace Voredude::UI
