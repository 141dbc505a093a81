/*
 * Interface through which a local and a remote save are turned into one SaveConflictInfo.
 */
#pragma once
#include "persistence/save/SaveConflictInfo.h"

namespace Voredude::SaveService {

class ISaveConflictResolver {
public:
    virtual ~ISaveConflictResolver() = default;
    virtual SaveConflictInfo GetSaveConflictInfo(SaveDataPtr local, SaveDataPtr remote) = 0;
};

}  // namespace Voredude::SaveService
