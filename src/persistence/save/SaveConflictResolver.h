#pragma once
#include "persistence/save/ISaveConflictResolver.h"

namespace Voredude::SaveService {

// Decides between the device save and a downloaded cloud copy: no copy keeps the device save;
// exact matches (same id, same tick count) need nothing; otherwise a fresh save gives way to a
// played one, two fresh saves keep the device's, and two played saves are the player's choice.
class SaveConflictResolver final : public ISaveConflictResolver {
public:
    SaveConflictInfo GetSaveConflictInfo(SaveDataPtr local, SaveDataPtr remote) override;

    static bool AreExactMatches(const SaveData& local, const SaveData& remote);
    // The fresh-save rules; nullptr when the player must choose.
    static SaveDataPtr GetPreferredSave(const SaveDataPtr& local, const SaveDataPtr& remote);
};

}  // namespace Voredude::SaveService
