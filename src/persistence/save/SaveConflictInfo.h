#pragma once
#include "persistence/save/SaveData.h"

namespace Voredude::SaveService {

// The outcome of comparing the device save with the cloud copy.
struct SaveConflictInfo {
    SaveDataPtr LocalSave;
    SaveDataPtr RemoteSave;
    SaveDataPtr PreferredSave;
    bool HasConflict = false;

    bool IsResolved() const { return PreferredSave != nullptr; }

    // The player must choose.
    static SaveConflictInfo CreateConflict(SaveDataPtr localSave, SaveDataPtr remoteSave) {
        return {std::move(localSave), std::move(remoteSave), nullptr, true};
    }
    static SaveConflictInfo CreateResolve(SaveDataPtr localSave, SaveDataPtr remoteSave,
                                          SaveDataPtr preferredSave) {
        return {std::move(localSave), std::move(remoteSave), std::move(preferredSave), true};
    }
    // Nothing to do.
    static SaveConflictInfo CreateNonConflict() { return {}; }
};

}  // namespace Voredude::SaveService
