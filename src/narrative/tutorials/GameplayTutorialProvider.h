#pragma once
// The level-tutorial lookup (IGameplayTutorialProvider), a persistent component of the boot
// scene registered in GameServices while it lives: the shipped tutorial map, less the tutorials
// the save records as played (DialogueSaveData), so a tutorial the player saw to its end (or
// skipped) is not shown again, also after a restart.
#include "engine/scene/Behaviour.h"
#include "narrative/tutorials/IGameplayTutorialProvider.h"

namespace Voredude::Tutorials {

class GameplayTutorialMap;

class GameplayTutorialProvider : public engine::Behaviour, public IGameplayTutorialProvider {
public:
    GameplayTutorialData* GetTutorial(const std::string& petShopKey, int levelIndex) override;
    // The map it reads; the shipped one unless set.
    void SetMap(const GameplayTutorialMap* map) { _map = map; }
    // Whether the save records the dialogue as played.
    static bool HasPlayed(const std::string& dialogueId);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    const GameplayTutorialMap* _map = nullptr;
    bool _registered = false;
};

}  // namespace Voredude::Tutorials
