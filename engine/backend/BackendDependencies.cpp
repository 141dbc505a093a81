/*
 * Reports a configurable dependency status and simulates repairing it, with one mutex-guarded
 * state shared by all calls. CheckAndFixDependenciesAsync drives the flow: check, fix if needed,
 * check again, then remember a success so later calls return at once. The setters choose the
 * status seen before and after a fix, and Reset restores the defaults.
 */
#include "engine/backend/BackendDependencies.h"

#include <atomic>
#include <mutex>

#include "engine/core/Task.h"

namespace engine::backend {

namespace {

struct DependencyState {
    std::mutex mutex;
    DependencyStatus status = DependencyStatus::Available;
    DependencyStatus afterFix = DependencyStatus::Available;
    bool succeeded = false;
    int checks = 0;
};

DependencyState& TheState() {
    static DependencyState state;
    return state;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enum, which is reported as the general case.
    return "UnavailableOther";
}

Task<DependencyStatus> BackendDependencies::CheckDependenciesAsync() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    ++s.checks;
    // The answer is taken under the lock and handed back as a ready result, so a later SetStatus
    // does not change it.
    return FromResult(s.status);
}

Task<> BackendDependencies::FixDependenciesAsync() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    // The fix copies the chosen status over the current one. With afterFix at its default of
    // Available it succeeds; set to another status, it leaves the dependency unavailable.
    s.status = s.afterFix;
    return CompletedTask();
}

Task<bool> BackendDependencies::CheckAndFixDependenciesAsync() {
    {
        auto& s = TheState();
        std::lock_guard lock(s.mutex);
        // After one success this returns true without a check, whatever SetStatus says later,
        // until Reset. The block releases the lock before the awaits below, since the functions
        // called there take the same mutex.
        if (s.succeeded) co_return true;
    }
    auto status = co_await CheckDependenciesAsync();
    if (status != DependencyStatus::Available) {
        co_await FixDependenciesAsync();
        // Starting from UnavailableMissing with the default afterFix, the first check fails, the
        // fix sets Available and this second check passes: CheckCount rises by 2 and the result is
        // true. There is one fix per call; after a false result the next call tries again.
        status = co_await CheckDependenciesAsync();
    }
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    if (status == DependencyStatus::Available) s.succeeded = true;
    // Returns the shared flag and not this call's status, so a success recorded meanwhile by
    // another call also counts.
    co_return s.succeeded;
}

void BackendDependencies::SetStatus(DependencyStatus status) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.status = status;
}

void BackendDependencies::SetStatusAfterFix(DependencyStatus status) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.afterFix = status;
}

int BackendDependencies::CheckCount() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.checks;
}

void BackendDependencies::Reset() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.status = s.afterFix = DependencyStatus::Available;
    s.succeeded = false;
    s.checks = 0;
}

}  // namespace engine::backend
