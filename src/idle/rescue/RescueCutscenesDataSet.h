#pragma once
// A pet shop's rescue story and its resident animal, both designer data of the shop's
// PetShopData:
//
//   "rescueCutscenes": { "cutsceneSet": [ { "dialogue": "Rescue001_Meow", "playAfterLevelIndex": 0 } ],
//                        "rescueLevelIndex": 2 },
//   "rescuedPet": { "look": "cat", "size": 0.9, "speed": 1.4 }
//
// A cutscene names a dialogue of data/dialogues/ and the index of the won level after which it
// plays; from the rescue level index on the animal lives on the map. The animal's template is
// its picture (an emoji name), its size in scene units and its walking speed.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Voredude::Dialogues {
class DialogueData;
}

namespace Voredude::Idle::Rescue {

class RescueCutscenesDataSet {
public:
    class CutsceneData {
    public:
        CutsceneData(std::string dialogueName, int playAfterLevelIndex)
            : _dialogueName(std::move(dialogueName)), _playerAfterLevelIndex(playAfterLevelIndex) {}
        const std::string& DialogueName() const { return _dialogueName; }
        int PlayAfterLevelIndex() const { return _playerAfterLevelIndex; }
        // The dialogue, read from the shipped dialogues on first use; none (logged by the
        // library) when the file is missing or unreadable.
        Dialogues::DialogueData* Dialogue() const;
        // Tests hand a dialogue in directly.
        void SetDialogue(Dialogues::DialogueData* dialogue) { _dialogue = dialogue; }

    private:
        std::string _dialogueName;
        int _playerAfterLevelIndex = 0;
        mutable Dialogues::DialogueData* _dialogue = nullptr;
    };

    RescueCutscenesDataSet() = default;
    RescueCutscenesDataSet(std::vector<CutsceneData> cutscenes, int rescueLevelIndex)
        : _cutsceneSet(std::move(cutscenes)), _rescueLevelIndex(rescueLevelIndex) {}

    // Throws std::runtime_error naming the field that is wrong.
    static RescueCutscenesDataSet FromJson(const nlohmann::json& data);

    std::vector<CutsceneData>& CutsceneSet() { return _cutsceneSet; }
    const std::vector<CutsceneData>& CutsceneSet() const { return _cutsceneSet; }
    int RescueLevelIndex() const { return _rescueLevelIndex; }
    bool IsEmpty() const { return _cutsceneSet.empty(); }

private:
    std::vector<CutsceneData> _cutsceneSet;
    // A shop without a rescue story never shows an animal.
    int _rescueLevelIndex = 1 << 30;
};

// The template the resident animal is made from.
struct RescuedPetTemplate {
    std::string Look = "cat";
    float Size = 0.9f;
    float Speed = 1.4f;

    // Throws std::runtime_error naming the field that is wrong.
    static RescuedPetTemplate FromJson(const nlohmann::json& data);
};

}  // namespace Voredude::Idle::Rescue
