#pragma once
#include "engine/core/Task.h"
#include "persistence/save/SaveConflictInfo.h"
#include "persistence/save/SaveData.h"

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
    virtual engine::Task<bool> ApplyConflictResolveAsync(SaveConflictInfo resolvedConflict) {
        ApplyConflictResolve(std::move(resolvedConflict));
        return engine::FromResult(true);
    }
    virtual void Save() = 0;
    virtual void Upload() = 0;

    // Changes made between Begin and End reach the file together, in one transaction, or not at
    // all; they nest. Use CombinedSaveChange rather than calling them by hand.
    virtual void BeginCombinedChange() {}
    virtual void EndCombinedChange() {}
};

}  // namespace Voredude::SaveService
