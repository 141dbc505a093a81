/*
 * Decides which tutorial a level begins with: the map gives the candidate, and the save's record
 * of played dialogues, asked by the tutorial's id, can withhold it. The save is read anew at each
 * lookup, so a tutorial recorded during the session is held back from the next lookup on.
 */
#include "narrative/tutorials/GameplayTutorialProvider.h"

#include "core/GameServices.h"
#include "engine/core/Log.h"
#include "narrative/dialogue/DialogueSaveData.h"
#include "narrative/tutorials/GameplayTutorialData.h"
#include "narrative/tutorials/GameplayTutorialMap.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"

namespace Voredude::Tutorials {

using ServiceLocator::GameServices;

bool GameplayTutorialProvider::HasPlayed(const std::string& dialogueId) {
    auto* save = GameServices::GetService<SaveService::ISaveService>();
    // Without a save service or loaded save data nothing counts as played, and the tutorial is
    // shown.
    auto* data =
        save && save->SaveData() ? save->SaveData()->GetData<Dialogues::DialogueSaveData>() : nullptr;
    return data && data->HasPlayedDialogue(dialogueId);
}

GameplayTutorialData* GameplayTutorialProvider::GetTutorial(const std::string& petShopKey, int levelIndex) {
    const auto& map = _map ? *_map : GameplayTutorialMap::Shipped();
    auto* tutorial = map.GetTutorial(petShopKey, levelIndex);
    if (!tutorial) return nullptr;
    if (HasPlayed(tutorial->Id())) return nullptr;
    return tutorial;
}

void GameplayTutorialProvider::Awake() {
    GameServices::RegisterService<IGameplayTutorialProvider>(this);
    _registered = true;
}

void GameplayTutorialProvider::OnDestroy() {
    // If another provider has registered itself since, its registration is left in place.
    if (_registered && GameServices::GetService<IGameplayTutorialProvider>() == this)
        GameServices::DeregisterService<IGameplayTutorialProvider>();
    _registered = false;
}

}  // namespace Voredude::Tutorials
