#pragma once
// Local stand-in for the mobile backend's dependency check: whether its SDK can run on the
// device, with a repair step. It answers Available unless a test says otherwise.
#include <string>

#include "engine/core/TaskFwd.h"

namespace engine::backend {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

const char* DependencyStatusName(DependencyStatus status);

class BackendDependencies {
public:
    static Task<DependencyStatus> CheckDependenciesAsync();
    // The repair: afterwards the status is the one set with SetStatusAfterFix.
    static Task<> FixDependenciesAsync();
    // Test, repair when not available, test again; remembers the first success.
    static Task<bool> CheckAndFixDependenciesAsync();

    // Tests.
    static void SetStatus(DependencyStatus status);
    static void SetStatusAfterFix(DependencyStatus status);
    static int CheckCount();
    static void Reset();  // Available, repairs to Available, nothing remembered
};

}  // namespace engine::backend
