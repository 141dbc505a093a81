#include "level/carrying/Carrier.h"

#include "engine/core/Log.h"
#include "level/carrying/InvalidObjectStoredException.h"

namespace Voredude::Gameplay {

void Carrier::Store(ICarriableObject* object) {
    if (IsCarryingObject() || !object) return;
    _object.Set(object);
    object->SetContainer(this);
    _onCarriedObjectChanged.Emit(nullptr, object);
}

ICarriableObject* Carrier::Remove(ICarriableObject* object) {
    if (object != _object.Get()) {
        engine::Log::Warning("[Carrier] '" + GetGameObject().Name() + "' does not carry '" +
                             InvalidObjectStoredException::TextOf(object) + "'; nothing was removed.");
        return nullptr;
    }
    ICarriableObject* previous = _object.Get();
    _object.Reset();
    _onCarriedObjectChanged.Emit(previous, nullptr);
    return object;
}

void Carrier::Release() {
    _pendingPickUp.Cancel();
    if (!IsCarryingObject()) return;
    ICarriableObject* previous = _object.Get();
    _object.Reset();
    _onCarriedObjectChanged.Emit(previous, nullptr);
    previous->SetContainer(nullptr);
}

void Carrier::OnDestroy() {
    _pendingPickUp.Cancel();
    if (!_object.Get()) return;
    // The carried object outlives the carrier: detach it quietly (no listener of a dying
    // carrier should run) so it does not keep pointing at a freed holder.
    ICarriableObject* previous = _object.Get();
    _object.Reset();
    if (previous->transform().IsDestroyed()) return;  // it goes with the carrier
    if (previous->Container() == this) previous->SetContainer(nullptr);
}

}  // namespace Voredude::Gameplay
