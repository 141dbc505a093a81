/*
 * Joins the input component to the camera and to the objects on the map. Pan and zoom are polled
 * in Tick, while taps arrive through a signal connected in Setup and are offered to the interface
 * first, then to the object selector. Setup must run before Tick has any effect, and Dispose cuts
 * the connection before it lets the inputs go.
 */
#include "idle/playing/IdlePlayer.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/camera/ICameraService.h"
#include "core/utilities/EventSystemExtensions.h"
#include "engine/ui/EventSystem.h"
#include "idle/playing/IIdleInteractable.h"
#include "idle/playing/IdlePlayerInputs.h"
#include "level/controller/Selector.h"
#include "level/rules/events/InteractionEvents.h"
#include "ui/framework/tooltips/TooltipEvents.h"

namespace Voredude::Idle::Playing {

using ServiceLocator::GameServices;

void IdlePlayer::Setup(Cameras::ICameraService* cameraService) {
    _cameraService = cameraService;
    _inputs = GetComponent<IdlePlayerInputs>();
    if (_inputs) {
        _inputs->Setup();
        _interacted =
            _inputs->OnInteracted.Connect([this](engine::Vector2 position) { HandleInteracted(position); });
    }
    // Comes after the inputs are found, so that the enabling reaches them too.
    SetEnabled(true);
    _isObjectSelectorEnabled = true;
}

void IdlePlayer::Dispose() {
    // Assigning an empty connection drops the old one, so no tap can arrive while the inputs are
    // disposed.
    _interacted = engine::ScopedConnection();
    if (_inputs) _inputs->Dispose();
    _inputs = nullptr;
}

Cameras::ICameraService* IdlePlayer::Camera() const {
    // The camera belongs to the loaded pet shop: the one registered now counts.
    if (auto* registered = GameServices::GetService<Cameras::ICameraService>()) return registered;
    return _cameraService;
}

void IdlePlayer::Tick(float) {
    if (!_inputs) return;
    _inputs->Tick();
    auto* camera = Camera();
    if (!camera) return;
    if (_inputs->Zoom() != 0) camera->Zoom(_inputs->Zoom(), _inputs->ZoomReferencePoint());
    if (_inputs->IsPanning()) camera->Move(_inputs->CameraPan());
}

void IdlePlayer::SetEnabled(bool enabled) {
    // The flag is kept even without inputs, so IsEnabled reports what was asked for.
    _isEnabled = enabled;
    if (!_inputs) return;
    if (enabled)
        _inputs->Enable();
    else
        _inputs->Disable();
}

void IdlePlayer::SetPanEnabled(bool enabled) {
    if (_inputs) _inputs->SetPanEnabled(enabled);
}

void IdlePlayer::SetPinchEnabled(bool enabled) {
    if (_inputs) _inputs->SetPinchEnabled(enabled);
}

void IdlePlayer::SetObjectSelectorEnabled(bool enabled) {
    _isObjectSelectorEnabled = enabled;
    if (!enabled)
        if (auto* bus = GameServices::GetService<IEventManager>())
            bus->DispatchEvent<UI::HideCurrentTooltipEvent>();
}

void IdlePlayer::HandleInteracted(engine::Vector2 position) {
    auto* bus = GameServices::GetService<IEventManager>();
    if (Utilities::EventSystemExtensions::IsOverUI(engine::ui::EventSystem::Current(), position)) {
        if (bus) bus->DispatchEvent(UI::TrySelectTooltipEvent(position));
        return;
    }
    _interactableList.clear();
    // With the selector off a tap on the map ends here, without a tooltip; taps on the interface
    // were handled above.
    if (!_isObjectSelectorEnabled) return;
    if (_selector && _selector->TrySelectObject(_interactableList, position)) {
        // One tap reaches at most one object, the first in the list that accepts it. If objects
        // were hit but none accepts, the tap is used up and no tooltip is tried.
        for (auto* interactable : _interactableList) {
            if (!interactable || !interactable->IsInteractable()) continue;
            interactable->Interact();
            if (bus) bus->DispatchEvent(Gameplay::Events::InteractionPerformedEvent(interactable));
            return;
        }
        return;
    }
    if (bus) bus->DispatchEvent(UI::TrySelectTooltipEvent(position));
}

}  // namespace Voredude::Idle::Playing
