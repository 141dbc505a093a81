/*
 * Keeps the list of played dialogue ids and converts it to and from table rows, one row per id in
 * the same order. The macro at the end registers the serializer with the save system.
 */
#include "narrative/dialogue/DialogueSaveData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "persistence/save/SaveDataModuleSerializers.h"

namespace Voredude::Dialogues {

bool DialogueSaveData::HasPlayedDialogue(const std::string& id) const {
    return std::any_of(_dialogues.begin(), _dialogues.end(), [&id](const Data& d) { return d.Id == id; });
}

void DialogueSaveData::AddDialogue(const std::string& id) {
    if (id.empty()) {
        engine::Log::Error("Dialogue id is invalid.");
        return;
    }
    if (HasPlayedDialogue(id)) {
        engine::Log::Error("Already contains dialogue with id: " + id + ".");
        return;
    }
    // Reached only for a new, non-empty id, so refused calls do not signal a change.
    _dialogues.push_back(Data{id});
    InvokeChanged();
}

std::unique_ptr<DialogueSaveData> DialogueDataSerializer::Deserialize(const std::vector<DialogueDao>& daos) {
    // Cleared first, or rows of an earlier read would come back; the module receives its own copy
    // of the list.
    _data.clear();
    for (const auto& row : daos) _data.push_back(DialogueSaveData::Data{row.Id});
    return std::make_unique<DialogueSaveData>(_data);
}

void DialogueDataSerializer::Serialize(const DialogueSaveData& saveDataModule,
                                       std::vector<DialogueDao>& serializedData) {
    // Appends to the rows already in serializedData and does not clear them.
    for (const auto& entry : saveDataModule.Dialogues()) serializedData.push_back(DialogueDao{entry.Id});
}

}  // namespace Voredude::Dialogues

REGISTER_SAVE_MODULE_SERIALIZER(Voredude::Dialogues::DialogueDataSerializer);
