#pragma once
// Which level of which pet shop has a tutorial: one designer asset (data/dialogues/
// GameplayTutorialMap.json) listing, per pet shop, the level indexes (counted from 0, as the
// shop's current level index counts) that carry a tutorial and the tutorial's dialogue file.
// The first entry wins where a pet shop or a level index repeats.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Voredude::Dialogues {
class DialogueLibrary;
}

namespace Voredude::Tutorials {

class GameplayTutorialData;

class GameplayTutorialMap {
public:
    struct Tutorial {
        int _playLevelIndex = 0;
        // The dialogue file of the tutorial (a GameplayTutorialData), by name.
        std::string _tutorialData;
        int PlayLevelIndex() const { return _playLevelIndex; }
    };
    struct PetShopTutorial {
        std::string _petShopId;
        std::vector<Tutorial> _tutorials;
        const std::string& PetShopId() const { return _petShopId; }
        const std::vector<Tutorial>& Tutorials() const { return _tutorials; }
    };

    // The shipped map with the shipped dialogues; an unreadable map is logged and empty.
    static GameplayTutorialMap& Shipped();
    GameplayTutorialMap(Dialogues::DialogueLibrary& library, const nlohmann::json& json,
                        const std::string& file);

    // The tutorial of that pet shop and level index, none when there is none (or when its
    // dialogue cannot be read, which is logged).
    GameplayTutorialData* GetTutorial(const std::string& petShopId, int levelIndex) const;
    // The pet shop's entries; an empty list when it has none.
    const std::vector<Tutorial>& GetPetShopTutorials(const std::string& petShopId) const;
    const std::vector<PetShopTutorial>& PetShopTutorials() const { return _petShopTutorials; }

private:
    Dialogues::DialogueLibrary& _library;
    std::vector<PetShopTutorial> _petShopTutorials;
};

}  // namespace Voredude::Tutorials
