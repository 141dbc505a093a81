#pragma once
// The level-tutorial lookup for whoever begins a level: the tutorial of a pet shop's level
// index, none when the level has none or when the player has already seen it to its end.
#include <string>

namespace Voredude::Tutorials {

class GameplayTutorialData;

class IGameplayTutorialProvider {
public:
    virtual ~IGameplayTutorialProvider() = default;
    virtual GameplayTutorialData* GetTutorial(const std::string& petShopKey, int levelIndex) = 0;
};

}  // namespace Voredude::Tutorials
