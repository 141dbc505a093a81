/*
 * Shows or hides a group of faders together, following the activator's state. A lock hides them
 * and makes later zoom flips go unheeded until Unlock.
 */
#include "idle/petshop/FacadeFader.h"

#include "idle/petshop/CameraZoomBasedActivator.h"
#include "ui/framework/widgets/transitions/Fader.h"

namespace Voredude::Idle {

engine::Signal<bool>& FacadeFader::OnFaded() {
    // The spare signal lets callers connect even when there is no main fader.
    return _mainFader ? _mainFader->OnFinished() : _noFader;
}

void FacadeFader::Start() {
    if (!_activator) return;
    _activatorConnection =
        _activator->OnActivationChanged.Connect([this](bool active) { HandleActivationChanged(active); });
    // The activator signals only changes, so the current state is applied here.
    SetActive(_activator->IsActive());
}

void FacadeFader::OnDestroy() {
    _activatorConnection = engine::ScopedConnection();
}

void FacadeFader::HandleActivationChanged(bool active) {
    if (_isLocked) return;
    SetActive(active);
}

void FacadeFader::SetActive(bool active) {
    auto apply = [active](View::Fader* fader) {
        if (!fader) return;
        if (active)
            fader->Show();
        else
            fader->Hide();
    };
    apply(_mainFader);
    for (auto* fader : _faders) apply(fader);
}

void FacadeFader::Lock() {
    _isLocked = true;
    SetActive(false);
}

void FacadeFader::Unlock() {
    _isLocked = false;
    // Flips during the lock were dropped, so the state is read again; without an activator the
    // faders stay hidden.
    SetActive(_activator && _activator->IsActive());
}

}  // namespace Voredude::Idle
