#pragma once
// Which map tutorial plays at which pet shop and level: one designer asset (data/dialogues/
// IdleTutorialMap.json) listing entries of a tutorial's dialogue file, the pet shop's key and
// the shop's current level index (levels won there) at which it plays. The first entry in
// list order wins where a shop and an index repeat.
//
// An entry whose dialogue cannot be read, or is not a map tutorial, is logged and skipped:
// bad data never stops the map.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Voredude::Dialogues {
class DialogueLibrary;
}

namespace Voredude::Tutorials {

class IdleTutorialData;

class IdleTutorialMap {
public:
    struct Tutorial {
        // The dialogue file of the tutorial, by name.
        std::string _data;
        int _playAfterLevelIndex = 0;
        std::string _petShopID;
        int PlayAfterLevelIndex() const { return _playAfterLevelIndex; }
        const std::string& PetShopID() const { return _petShopID; }
    };

    // The shipped map with the shipped dialogues; an unreadable map is logged and empty.
    static IdleTutorialMap& Shipped();
    IdleTutorialMap(Dialogues::DialogueLibrary& library, const nlohmann::json& json, const std::string& file);

    const std::vector<Tutorial>& Tutorials() const { return _tutorials; }
    // The tutorial of the first entry for that shop and index, none when there is none; an
    // entry whose data is missing or of another kind is logged and the lookup goes on.
    IdleTutorialData* Find(const std::string& petShopKey, int levelIndex) const;
    // The tutorial an entry names, none (logged) when it cannot be had.
    IdleTutorialData* Data(const Tutorial& entry) const;

private:
    Dialogues::DialogueLibrary& _library;
    std::vector<Tutorial> _tutorials;
};

}  // namespace Voredude::Tutorials
