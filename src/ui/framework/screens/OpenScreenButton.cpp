/*
 * Opens a configured screen when a button is clicked, from Awake until OnDestroy.
 */
#include "ui/framework/screens/OpenScreenButton.h"

#include "core/GameServices.h"
#include "engine/ui/Button.h"
#include "ui/framework/screens/IUIService.h"

namespace Voredude::UI {

void OpenScreenButton::Awake() {
    if (!_screenButton) return;
    // Remembered so that OnDestroy removes the listener from this same button even if the public
    // field has changed since.
    wired_ = _screenButton;
    listener_ = wired_->OnClick().AddListener([this] { HandleClick(); });
}

void OpenScreenButton::OnDestroy() {
    if (wired_ && !wired_->IsDestroyed()) wired_->OnClick().RemoveListener(listener_);
    wired_ = nullptr;
}

void OpenScreenButton::HandleClick() {
    auto* service = ServiceLocator::GameServices::GetService<IUIService>();
    if (!service) return;
    service->TryOpenScreenAsync(_screenData, _additive, false).Forget();
}

}  // namespace Voredude::UI
