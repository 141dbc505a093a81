/*
 * Keeps the claimed flag of each appearance id in a plain list searched from the front, and
 * converts that list to and from database rows. Lookups go through Find before adding, so neither
 * reading nor updating creates a second record for an id.
 */
#include "level/rules/pets/appearances/PetAppearancesSaveData.h"

#include "persistence/save/SaveDataModuleSerializers.h"

namespace Voredude::Gameplay::Pets {

PetAppearancesSaveData::Data* PetAppearancesSaveData::Find(const std::string& id) {
    for (auto& record : _data) {
        if (record.Id == id) return &record;
    }
    return nullptr;
}

PetAppearancesSaveData::Data PetAppearancesSaveData::GetPetAppearance(const std::string& id) {
    if (Data* record = Find(id)) return *record;
    _data.push_back(Data{id, false});
    // Returned by value, so changing the result does not touch the stored record; UpdateItem does
    // that.
    return _data.back();
}

void PetAppearancesSaveData::UpdateItem(const std::string& id, bool claimed) {
    if (Data* record = Find(id)) {
        record->Claimed = claimed;
    } else {
        _data.push_back(Data{id, claimed});
    }
    InvokeChanged();
}

void PetAppearancesSaveData::GetData(std::vector<Data>& data) const {
    data.insert(data.end(), _data.begin(), _data.end());
}

std::unique_ptr<PetAppearancesSaveData> PetAppearanceDataSerializer::Deserialize(
    const std::vector<PetAppearanceDao>& daos) {
    _data.clear();
    for (const auto& row : daos) _data.push_back({row.Id, row.Claimed});
    // The module receives its own copy, so clearing the scratch list afterwards does not affect
    // it.
    auto module = std::make_unique<PetAppearancesSaveData>(_data);
    _data.clear();
    return module;
}

void PetAppearanceDataSerializer::Serialize(const PetAppearancesSaveData& saveDataModule,
                                            std::vector<PetAppearanceDao>& serializedData) {
    _data.clear();
    saveDataModule.GetData(_data);
    // Rows are appended; whatever serializedData already holds stays.
    for (const auto& record : _data) serializedData.push_back(PetAppearanceDao{record.Id, record.Claimed});
    _data.clear();
}

}  // namespace Voredude::Gameplay::Pets

REGISTER_SAVE_MODULE_SERIALIZER(Voredude::Gameplay::Pets::PetAppearanceDataSerializer);
