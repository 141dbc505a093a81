/*
 * Connects a pet shop's facade and sounds to the shop's life, and passes the outcome of a facade
 * fade on as a game event. Setup must run before fades are reported; Dispose, which also runs on
 * destruction, ends that. Facade and sounds may be absent, and their steps are then skipped.
 */
#include "idle/petshop/PetShop.h"

#include "core/CoreEvents.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "idle/petshop/FacadeFader.h"
#include "idle/petshop/PetShopSounds.h"

namespace Voredude::Idle::PetShop {

void PetShop::Setup() {
    _sounds = GetComponent<PetShopSounds>();
    if (_sounds) _sounds->Setup();
    if (_facadeFader)
        _fadedConnection = _facadeFader->OnFaded().Connect([this](bool shown) { HandleFaded(shown); });
    _setUp = true;
}

void PetShop::Dispose() {
    if (_sounds) _sounds->StopSound();
    // The handler captures this, so the connection must not outlive the shop.
    _fadedConnection = engine::ScopedConnection();
    _setUp = false;
}

void PetShop::LockFacadeFade() {
    if (_facadeFader) _facadeFader->Lock();
}

void PetShop::UnlockFacadeFade() {
    if (_facadeFader) _facadeFader->Unlock();
}

void PetShop::HandleFaded(bool shown) {
    auto* bus = ServiceLocator::GameServices::GetService<IEventManager>();
    if (!bus) return;
    if (shown)
        bus->DispatchEvent<Events::PetShopLeftEvent>();
    else
        bus->DispatchEvent<Events::PetShopEnteredEvent>();
}

}  // namespace Voredude::Idle::PetShop
