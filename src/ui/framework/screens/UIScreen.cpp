/*
 * Turns calls on a screen into events and a visibility state into canvas settings. Tick polls the
 * key and passes it to HandleReturnInput, which lets it through to Return. The lifecycle calls
 * from Dispose to Return change nothing on the screen themselves: they emit their event with the
 * screen as argument, and listeners such as UISystem act on it.
 */
#include "ui/framework/screens/UIScreen.h"

#include "core/GameServices.h"
#include "core/input/IInputService.h"
#include "core/input/VoredudeInputActions.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace Voredude::UI {

engine::Scene* UIScreen::Scene() const {
    return GetGameObject().GetScene();
}

void UIScreen::Tick(float /*deltaTime*/) {
    auto* input = ServiceLocator::GameServices::GetService<Input::IInputService>();
    if (!input) return;
    if (input->InputActions().Shared().Return().WasPressedThisFrame()) HandleReturnInput();
}

void UIScreen::SetVisibility(VisibilityState state) {
    bool takesInput;
    float alpha;
    switch (state) {
        case VisibilityState::Interactable:
            takesInput = true;
            alpha = 1;
            break;
        case VisibilityState::Visible:
            takesInput = false;
            alpha = 1;
            break;
        case VisibilityState::Hidden:
            takesInput = false;
            alpha = 0;
            break;
        default:
            // An unknown state leaves before either setting is touched, so the screen keeps its
            // look and input.
            return;
    }
    if (_graphicRaycaster) _graphicRaycaster->SetEnabled(takesInput);
    if (_canvasGroup) _canvasGroup->SetAlpha(alpha);
}

// UISystem connects to the close events after this call.
void UIScreen::Setup() {
    SetVisibility(VisibilityState::Interactable);
}
void UIScreen::Dispose() {
    onDisposed_.Emit(this);
}
void UIScreen::Open() {
    onOpen_.Emit(this);
}
void UIScreen::Close() {
    onClose_.Emit(this);
}
void UIScreen::CloseSelf() {
    onCloseSelf_.Emit(this);
}
void UIScreen::Return() {
    onReturn_.Emit(this);
}

void UIScreen::HandleReturnInput() {
    if (useBackKeyToReturn_) Return();
}

}  // namespace Voredude::UI
