#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/TaskFwd.h"
#include "persistence/save/SaveConflictInfo.h"
#include "persistence/save/SaveData.h"

namespace ZizivodiVuruv::Database {
class TableWrite;
}

namespace Voredude::SaveService {

// The player's save. Features reach their module with
// GameServices::GetService<ISaveService>()->SaveData()->GetData<T>().
class ISaveService {
public:
    virtual ~ISaveService() = default;

    // The local save; nullptr until SetupAsync has finished.
    virtual ::Voredude::SaveService::SaveData* SaveData() const = 0;
    virtual engine::Task<> SetupAsync() = 0;
    virtual engine::Task<SaveDataPtr> DownloadRemoteSaveAsync() = 0;
    virtual engine::Task<SaveConflictInfo> TryAutoResolveSaveConflict() = 0;
    virtual void ApplyConflictResolve(SaveConflictInfo resolvedConflict) = 0;
    // The same, completing when the outcome is applied: false when nothing changed (a take-over
    // of the cloud copy whose file could not be written keeps the device save).
    // (A service that applies every outcome at once needs nothing more than the default.)
    virtual engine::Task<bool> ApplyConflictResolveAsync(SaveConflictInfo resolvedConflict);
    virtual void Save() = 0;
    virtual void Upload() = 0;

    // Changes made between Begin and End reach the file together, in one transaction, or not at
    // all; they nest. Use CombinedSaveChange rather than calling them by hand.
    virtual void BeginCombinedChange() {}
    virtual void EndCombinedChange() {}

    // Rows of a table the save file holds outside the save's modules (a library's own table),
    // asked for when the next write of the save runs.
    using TableRows = std::function<std::unique_ptr<ZizivodiVuruv::Database::TableWrite>()>;
    // The table's change is written by the save's next write, in its transaction, with the
    // module changes around it (a combined change included), so neither reaches the file
    // without the other; `rows` is asked for the rows when that write runs and replaces any
    // earlier `rows` of the same table not written yet. False when the service has no save to
    // write with: the owner then writes the table itself.
    virtual bool WriteTableWithSave(const std::string& table, TableRows rows) {
        (void)table;
        (void)rows;
        return false;
    }
};

}  // namespace Voredude::SaveService
