#pragma once
// Which unlocked pet appearances the player has already been shown and claimed. A record is
// written only through UpdateItem; reading an unknown id adds an unclaimed record in memory.
#include <string>
#include <vector>

#include "persistence/RecordDescriptor.h"
#include "persistence/save/SaveDataModule.h"
#include "persistence/save/SaveDataModuleSerializer.h"

namespace Voredude::Gameplay::Pets {

class PetAppearancesSaveData final : public SaveService::SaveDataModule {
public:
    struct Data {
        std::string Id;
        bool Claimed = false;
    };

    PetAppearancesSaveData() = default;
    explicit PetAppearancesSaveData(std::vector<Data> data) : _data(std::move(data)) {}

    // The id's record; an unknown id gets an unclaimed record in memory (not saved).
    Data GetPetAppearance(const std::string& id);
    // Sets the claimed flag (adding the record when there is none) and saves.
    void UpdateItem(const std::string& id, bool claimed);
    // Appends every record in insertion order.
    void GetData(std::vector<Data>& data) const;

private:
    Data* Find(const std::string& id);
    std::vector<Data> _data;
};

// A row of "PetAppearanceDao".
struct PetAppearanceDao {
    std::string Id;
    bool Claimed = false;

    // "Id: {0}, Claimed: {1}"
    std::string ToString() const { return "Id: " + Id + ", Claimed: " + (Claimed ? "True" : "False"); }

    static ZizivodiVuruv::Database::RecordDescriptor<PetAppearanceDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<PetAppearanceDao>("PetAppearanceDao", PrimaryKey("Id", &PetAppearanceDao::Id),
                                       Column("Claimed", &PetAppearanceDao::Claimed));
    }
};

class PetAppearanceDataSerializer final
    : public SaveService::SaveDataModuleSerializer<PetAppearancesSaveData, PetAppearanceDao> {
public:
    std::unique_ptr<PetAppearancesSaveData> Deserialize(const std::vector<PetAppearanceDao>& daos) override;
    void Serialize(const PetAppearancesSaveData& saveDataModule,
                   std::vector<PetAppearanceDao>& serializedData) override;

private:
    std::vector<PetAppearancesSaveData::Data> _data;  // scratch
};

}  // namespace Voredude::Gameplay::Pets
