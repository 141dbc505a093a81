/*
 * Plays a level tutorial through the dialogue service and saves it as played once it has reached
 * its end. _playing is dropped when the tutorial ends or is stopped, while _tutorialData stays
 * until the level's win or defeat has been passed on.
 */
#include "narrative/tutorials/GameplayTutorialManager.h"

#include "core/GameServices.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "narrative/dialogue/DialogueSaveData.h"
#include "narrative/dialogue/IDialogueService.h"
#include "narrative/tutorials/GameplayTutorialData.h"
#include "narrative/tutorials/GameplayTutorialProvider.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"

namespace Voredude::Tutorials {

using ServiceLocator::GameServices;

engine::Task<> GameplayTutorialManager::BeginAsync(GameplayTutorialData* tutorialData) {
    if (!tutorialData) co_return;
    auto* dialogues = GameServices::GetService<Dialogues::IDialogueService>();
    if (!dialogues) {
        engine::Log::Error("[GameplayTutorialManager] No dialogue service; the tutorial '" +
                           tutorialData->Id() + "' is not played");
        co_return;
    }
    _tutorialData = tutorialData;
    _playing = tutorialData;
    tutorialData->SetReachedEnd(false);
    // Connected before the start, so a finish during StartDialogueAsync is not missed.
    _finished = dialogues->OnDialogueFinished().Connect([this] { HandleDialogueFinished(); });
    co_await dialogues->StartDialogueAsync(tutorialData);
}

void GameplayTutorialManager::HandleDialogueFinished() {
    auto* tutorial = _playing;
    // The signal does not say which dialogue finished, so the tutorial's own flag decides;
    // otherwise the connection stays for a later finish.
    if (!tutorial || !tutorial->ReachedEnd()) return;
    _playing = nullptr;
    _finished.Disconnect();
    if (GameplayTutorialProvider::HasPlayed(tutorial->Id())) return;
    auto* save = GameServices::GetService<SaveService::ISaveService>();
    auto* played =
        save && save->SaveData() ? save->SaveData()->GetData<Dialogues::DialogueSaveData>() : nullptr;
    if (played) played->AddDialogue(tutorial->Id());
    engine::Log::Info("[GameplayTutorialManager] The tutorial '" + tutorial->Id() + "' has ended");
}

void GameplayTutorialManager::Stop() {
    // Disconnected before closing, so the finish that closing may signal is not taken for a
    // completed tutorial.
    _finished.Disconnect();
    _playing = nullptr;
    if (auto* dialogues = GameServices::GetService<Dialogues::IDialogueService>())
        dialogues->CloseDialogueAsync().Forget();
}

void GameplayTutorialManager::HandleWin() {
    // Taking the pointer out first means the tutorial hears of one outcome only, once.
    if (auto* tutorial = std::exchange(_tutorialData, nullptr)) tutorial->HandleLevelWon();
}

void GameplayTutorialManager::HandleDefeat() {
    if (auto* tutorial = std::exchange(_tutorialData, nullptr)) tutorial->HandleLevelDefeat();
}

void GameplayTutorialManager::OnDestroy() {
    // The connected handler captures this, so it must not outlive the manager.
    _finished.Disconnect();
    _playing = nullptr;
}

}  // namespace Voredude::Tutorials
