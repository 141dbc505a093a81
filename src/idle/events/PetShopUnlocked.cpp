/*
 * Runs the celebration of a completed pet shop as one coroutine. Camera moves, sounds and cheering
 * workers come first, separated by delays, then the reward is written to the save and the
 * new-scenery screen is opened. The event counts as finished when that screen's object is gone, or
 * at once if the screen did not open. Services and pointers are tested before use, so a missing
 * one skips its step and the sequence goes on.
 */
#include "idle/events/PetShopUnlocked.h"

#include "core/GameServices.h"
#include "core/camera/ICameraService.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "idle/IIdleUIManager.h"
#include "idle/events/INewSceneryScreen.h"
#include "idle/petshop/IPetShopLoader.h"
#include "idle/petshop/PetShopData.h"
#include "idle/save/IdleSaveData.h"
#include "idle/save/IdleSaveWrites.h"
#include "level/workers/IWorkerProvider.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/screens/IUIService.h"

namespace Voredude::Idle::Events {

using ServiceLocator::GameServices;

namespace {

// Looked up anew at each use, so the coroutine keeps no camera pointer across a co_await.
Cameras::ICameraService* Camera() {
    return GameServices::GetService<Cameras::ICameraService>();
}

}  // namespace

void PetShopUnlocked::Execute() {
    RunGuarded(ExecuteAsync());
}

engine::Task<> PetShopUnlocked::ExecuteAsync() {
    if (_uiManager) _uiManager->HideIdleUI();
    if (auto* camera = Camera()) camera->FocusOnPetShopFront();
    co_await engine::Delay(1000);
    if (auto* audio = GameServices::GetService<Voredude::Audio::IPetShopAudioService>()) {
        ZizivodiVuruv::SoundPlayerProperties once;
        once.Loop = false;
        ZizivodiVuruv::SoundPlayerProperties loop;
        loop.Loop = true;
        loop.Additively = true;
        // Neither sound is awaited, so the celebration goes on while they play.
        audio->PlayAudio("music_win_fanfare", once, ZizivodiVuruv::SoundGroupIDs::UI).Forget();
        audio->PlayAudio("music_win_loop", loop, ZizivodiVuruv::SoundGroupIDs::UI).Forget();
    }
    if (auto* workers = GameServices::GetService<Gameplay::Workers::IWorkerProvider>())
        workers->MakeWorkersCelebrate();
    if (auto* camera = Camera()) camera->FocusOnPetShop();
    co_await engine::Delay(2000);
    // Comes before the screen is opened, so a screen that fails to open doesn't cost the player
    // the reward.
    GiveCompletionReward();
    auto* ui = GameServices::GetService<UI::IUIService>();
    UI::IUIScreen* opened = nullptr;
    if (ui && _newSceneryScreenData) {
        opened = co_await ui->OpenScreenAsync<UI::IUIScreen>(_newSceneryScreenData, true, false);
        if (auto* screen = dynamic_cast<INewSceneryScreen*>(opened); screen && _petShopLoader)
            screen->Setup(*_petShopLoader);
    }
    // Runs whether or not the screen opened; otherwise a failure would leave the map's UI hidden.
    if (_uiManager) _uiManager->ShowIdleUI();
    if (!opened) {
        engine::Log::Error("[PetShopUnlocked] The new-scenery screen did not open");
        // Both ways out of the coroutine must raise this, since it is what reports the event's
        // end.
        RaiseFinished();
        co_return;
    }
    // Finished once the screen is gone (its object goes with it).
    engine::Ref<engine::GameObject> object;
    // The wait below watches the object through a Ref, because the raw screen pointer can't be
    // used to find out that the screen has been destroyed.
    if (auto* behaviour = dynamic_cast<engine::Behaviour*>(opened))
        object = engine::Ref<engine::GameObject>(&behaviour->GetGameObject());
    // Made before the co_await: a temporary inside its expression is destroyed twice by the
    // compiler.
    auto gone = engine::WaitUntil([object] { return object.Get() == nullptr; });
    co_await gone;
    RaiseFinished();
}

void PetShopUnlocked::GiveCompletionReward() {
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    auto* wallet = save ? save->GetData<Currencies::CurrencySaveData>() : nullptr;
    auto* idle = save ? save->GetData<Save::IdleSaveData>() : nullptr;
    // Returning here leaves the pending flag as it was, so a later run can still give the reward.
    if (!wallet || !idle) {
        engine::Log::Error("[PetShopUnlocked] No save to give the completion reward in");
        return;
    }
    // Only a pending reward is given: a second run of the celebration gives nothing more.
    if (!idle->HasPendingSceneEndReward()) return;
    // Without an active shop this stays a default Cost, and the call below is made all the same.
    Currencies::Cost reward;
    if (_petShopLoader && _petShopLoader->ActivePetShop())
        reward = _petShopLoader->ActivePetShop()->CompletionReward();
    Save::IdleSaveWrites::ApplyCompletionReward(service, *wallet, *idle, reward);
    engine::Log::Info("[PetShopUnlocked] The completion reward of " +
                      (_petShopLoader && _petShopLoader->ActivePetShop()
                           ? _petShopLoader->ActivePetShop()->PetShopKeyText()
                           : std::string("the pet shop")) +
                      " was given");
}

}  // namespace Voredude::Idle::Events
