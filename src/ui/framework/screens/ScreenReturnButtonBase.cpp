/*
 * Connects the button that a subclass names to the return of its screen. Awake finds the screen if
 * none is set, OnEnable and OnDisable add and remove the click listener, and a click without a
 * screen does nothing.
 */
#include "ui/framework/screens/ScreenReturnButtonBase.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/framework/screens/UIScreen.h"

namespace Voredude::UI {

UIScreen* FindScreenAbove(engine::GameObject& object) {
    for (engine::GameObject* o = &object; o; o = o->Parent()) {
        if (auto* screen = o->GetComponent<UIScreen>()) return screen;
    }
    return nullptr;
}

void ScreenReturnButtonBase::Awake() {
    if (!_uiScreen) _uiScreen = FindScreenAbove(GetGameObject());
}

void ScreenReturnButtonBase::OnEnable() {
    // Kept because TargetButton may give another button by the time OnDisable runs.
    wired_ = TargetButton();
    if (!wired_) return;
    listener_ = wired_->OnClick().AddListener([this] { HandleClick(); });
}

void ScreenReturnButtonBase::OnDisable() {
    if (wired_ && !wired_->IsDestroyed()) wired_->OnClick().RemoveListener(listener_);
    wired_ = nullptr;
}

void ScreenReturnButtonBase::HandleClick() {
    if (_uiScreen) _uiScreen->Return();
}

}  // namespace Voredude::UI
