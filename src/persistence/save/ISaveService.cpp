/*
 * The default applies the outcome before returning, so an exception leaves the call itself, not
 * the task.
 */
#include "persistence/save/ISaveService.h"

#include <utility>

#include "engine/core/Task.h"

namespace Voredude::SaveService {

engine::Task<bool> ISaveService::ApplyConflictResolveAsync(SaveConflictInfo resolvedConflict) {
    ApplyConflictResolve(std::move(resolvedConflict));
    return engine::FromResult(true);
}

}  // namespace Voredude::SaveService
