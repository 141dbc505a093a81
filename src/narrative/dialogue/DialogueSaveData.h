#pragma once
// Which dialogues the player has seen, by dialogue id, in the order they were recorded: a map
// tutorial plays once, and a level tutorial that came to its end is not shown again. One save
// module with its own table "DialogueDao" (one row per played dialogue, column Id) in
// "SaveData.db".
#include <memory>
#include <string>
#include <vector>

#include "persistence/RecordDescriptor.h"
#include "persistence/save/SaveDataModule.h"
#include "persistence/save/SaveDataModuleSerializer.h"

namespace Voredude::Dialogues {

class DialogueSaveData final : public SaveService::SaveDataModule {
public:
    struct Data {
        std::string Id;
        bool operator==(const Data&) const = default;
    };

    DialogueSaveData() = default;
    explicit DialogueSaveData(std::vector<Data> dialogues) : _dialogues(std::move(dialogues)) {}

    const std::vector<Data>& Dialogues() const { return _dialogues; }
    // Exact, case-sensitive comparison.
    bool HasPlayedDialogue(const std::string& id) const;
    // Records the id and saves; an empty or already recorded id is refused with an error.
    void AddDialogue(const std::string& id);

private:
    std::vector<Data> _dialogues;
};

// A row of "DialogueDao".
struct DialogueDao {
    std::string Id;

    std::string ToString() const { return "Id: " + Id; }

    static ZizivodiVuruv::Database::RecordDescriptor<DialogueDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<DialogueDao>("DialogueDao", PrimaryKey("Id", &DialogueDao::Id));
    }
};

class DialogueDataSerializer final
    : public SaveService::SaveDataModuleSerializer<DialogueSaveData, DialogueDao> {
public:
    std::unique_ptr<DialogueSaveData> Deserialize(const std::vector<DialogueDao>& daos) override;
    void Serialize(const DialogueSaveData& saveDataModule, std::vector<DialogueDao>& serializedData) override;

private:
    std::vector<DialogueSaveData::Data> _data;  // scratch, reused by every read
};

}  // namespace Voredude::Dialogues
