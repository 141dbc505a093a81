#pragma once
// The player's boosters: a save module over every booster of the library, kept in the table
// BoosterDao of "SaveData.db" (one row per library booster). Any change of a booster (amount,
// fragments, availability) marks the module changed, which writes the whole table in one
// transaction.
//
// The boosters are shared designer assets that carry the state of the running game. A module
// read from a file therefore keeps the values it read to itself until it is first used through
// Boosters() or GetBooster(): only then does it give them to the assets and follow their
// changes (taking them over from any module that had them). So a save that is only read (the
// cloud copy a comparison downloads) never changes the boosters the player holds.
#include <memory>
#include <string>
#include <vector>

#include "economy/boosters/Booster.h"
#include "engine/core/Signal.h"
#include "persistence/RecordDescriptor.h"
#include "persistence/save/SaveDataModule.h"
#include "persistence/save/SaveDataModuleSerializer.h"

namespace Voredude::Boosters::Save {

class BoosterSaveData final : public SaveService::SaveDataModule {
public:
    struct Entry {
        // Kept alive by the module, whatever becomes of the bundle it came from.
        std::shared_ptr<Booster> booster;
        int amount = 0;
        int fragments = 0;
        bool isAvailable = true;
    };

    // The boosters with the values they start from.
    explicit BoosterSaveData(std::vector<Entry> entries);
    // The boosters as they stand, already in use by this module.
    explicit BoosterSaveData(const std::vector<std::shared_ptr<Booster>>& boosters);
    ~BoosterSaveData() override;

    const std::vector<Booster*>& Boosters();
    const std::vector<Booster*>& GetAllData() { return Boosters(); }
    Booster* GetBooster(const std::string& id);
    template <typename T>
    T* GetBooster() {
        for (auto* booster : Boosters()) {
            if (auto* typed = dynamic_cast<T*>(booster)) return typed;
        }
        return nullptr;
    }

    // The state to write, per library booster in library order (the assets' state once in use).
    std::vector<Entry> Snapshot() const;
    bool IsInUse() const { return _inUse; }

private:
    void TakeOver();
    void Release();

    std::vector<Entry> _entries;
    std::vector<Booster*> _boosters;
    std::vector<engine::ScopedConnection> _connections;
    bool _inUse = false;
};

struct BoosterDao {
    std::string BoosterId;
    int Amount = 0;
    int Fragments = 0;
    bool IsAvailable = true;

    static ZizivodiVuruv::Database::RecordDescriptor<BoosterDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<BoosterDao>("BoosterDao", PrimaryKey("BoosterId", &BoosterDao::BoosterId),
                                 Column("Amount", &BoosterDao::Amount),
                                 Column("Fragments", &BoosterDao::Fragments),
                                 Column("IsAvailable", &BoosterDao::IsAvailable));
    }
};

class BoosterDataSerializer final
    : public SaveService::SaveDataModuleSerializer<BoosterSaveData, BoosterDao> {
public:
    static constexpr const char* BoostersBundleName = "boosters";

    // Loads the first booster library of the bundle.
    BoosterDataSerializer();

    // Rows in order; a row whose id names no library booster is logged and skipped; a library
    // booster without a row starts with its default amount, no fragments and its designer
    // availability.
    std::unique_ptr<BoosterSaveData> Deserialize(const std::vector<BoosterDao>& daos) override;
    void Serialize(const BoosterSaveData& module, std::vector<BoosterDao>& rows) override;

private:
    std::vector<std::shared_ptr<Booster>> _boosters;
};

}  // namespace Voredude::Boosters::Save
