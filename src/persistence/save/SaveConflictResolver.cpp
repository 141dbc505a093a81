/*
 * Compares the device save with the downloaded copy and reports which one to keep. The path
 * narrows step by step: a missing copy, then an exact match, then the fresh-save rules. Both saves
 * need a core module, because identity, save time and freshness are all read from it.
 */
#include "persistence/save/SaveConflictResolver.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "persistence/save/CoreSaveData.h"

namespace Voredude::SaveService {

namespace {

const CoreSaveData& CoreOf(const SaveData& save) {
    const auto* core = save.GetData<CoreSaveData>();
    if (!core) throw std::logic_error("the save has no core module");
    return *core;
}

}  // namespace

SaveConflictInfo SaveConflictResolver::GetSaveConflictInfo(SaveDataPtr local, SaveDataPtr remote) {
    // This must come first, as everything below dereferences remote. The local save is
    // dereferenced too and has to be non-null by then.
    if (!remote) {
        engine::Log::Info("[SaveConflictResolver] Conflict detected: Remote save is null");
        return SaveConflictInfo::CreateResolve(local, nullptr, local);
    }
    if (AreExactMatches(*local, *remote)) {
        engine::Log::Info(
            "[SaveConflictResolver] No save conflict detected because remote save and local save are exact "
            "matches");
        return SaveConflictInfo::CreateNonConflict();
    }
    auto preferred = GetPreferredSave(local, remote);
    // The preferred save may be null here; the result then has HasConflict true and IsResolved()
    // false, which leaves the choice to the player. The pointers are moved only now because
    // GetPreferredSave still needed them.
    return SaveConflictInfo::CreateResolve(std::move(local), std::move(remote), std::move(preferred));
}

bool SaveConflictResolver::AreExactMatches(const SaveData& local, const SaveData& remote) {
    const auto& a = CoreOf(local);
    const auto& b = CoreOf(remote);
    return a.Id() == b.Id() && a.SaveTimeUtc().Ticks() == b.SaveTimeUtc().Ticks();
}

// Two fresh saves both have an empty id, so from GetSaveConflictInfo they get here only when their
// save times differ; with equal times they already count as exact matches.
SaveDataPtr SaveConflictResolver::GetPreferredSave(const SaveDataPtr& local, const SaveDataPtr& remote) {
    const bool localFresh = SaveDataExtensions::IsFreshSave(*local);
    const bool remoteFresh = SaveDataExtensions::IsFreshSave(*remote);
    if (localFresh && remoteFresh) {
        engine::Log::Info("[SaveConflictResolver] Save conflict auto resolved: Both save files are fresh");
        return local;
    }
    if (remoteFresh) {
        engine::Log::Info(
            "[SaveConflictResolver] Save conflict auto resolved: Remote save is a fresh file. Uploading "
            "local save...");
        return local;
    }
    if (localFresh) {
        engine::Log::Info(
            "[SaveConflictResolver] Save conflict auto resolved: Local save is fresh. Overwriting with "
            "remote...");
        return remote;
    }
    return nullptr;
}

}  // namespace Voredude::SaveService
