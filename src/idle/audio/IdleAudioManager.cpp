/*
 * Switches the audio snapshot as the player enters and leaves a pet shop. Setup subscribes to both
 * events, applies the default snapshot and then moves to the inside one; Dispose, also run by the
 * destructor, unsubscribes.
 */
#include "idle/audio/IdleAudioManager.h"

#include "core/CoreEvents.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "ui/framework/audio/IPetShopAudioService.h"

namespace Voredude::Idle::Audio {

using ServiceLocator::GameServices;

IdleAudioManager::~IdleAudioManager() {
    Dispose();
}

void IdleAudioManager::Setup() {
    // The flag keeps a repeated Setup from adding the handlers twice; the snapshot steps below
    // still run again.
    if (auto* bus = GameServices::GetService<IEventManager>(); bus && !_listening) {
        _listening = true;
        bus->AddEventListener<Voredude::Events::PetShopEnteredEvent>(this, &IdleAudioManager::HandleEntered);
        bus->AddEventListener<Voredude::Events::PetShopLeftEvent>(this, &IdleAudioManager::HandleLeft);
    }
    // The default is applied first, with a duration of 0, so that it precedes the inside snapshot
    // when a later exit transitions back.
    if (auto* audio = GameServices::GetService<Voredude::Audio::IPetShopAudioService>())
        audio->TransitionAudioSnapshot(_defaultSnapshot, 0);
    // Null is fine here because the handler doesn't read its argument.
    HandleEntered(nullptr);
}

void IdleAudioManager::Dispose() {
    if (!_listening) return;
    _listening = false;
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        bus->RemoveEventListener<Voredude::Events::PetShopEnteredEvent>(this,
                                                                        &IdleAudioManager::HandleEntered);
        bus->RemoveEventListener<Voredude::Events::PetShopLeftEvent>(this, &IdleAudioManager::HandleLeft);
    }
}

void IdleAudioManager::HandleEntered(Voredude::Events::PetShopEnteredEvent*) {
    auto* audio = GameServices::GetService<Voredude::Audio::IPetShopAudioService>();
    // Entering while the inside snapshot is already current starts no new transition.
    if (audio && audio->CurrentSnapshot() != _insideSnapshot)
        audio->TransitionAudioSnapshot(_insideSnapshot, _snapshotTransitionDuration);
}

void IdleAudioManager::HandleLeft(Voredude::Events::PetShopLeftEvent*) {
    if (auto* audio = GameServices::GetService<Voredude::Audio::IPetShopAudioService>())
        audio->TransitionBackSnapshot(_snapshotTransitionDuration);
}

}  // namespace Voredude::Idle::Audio
