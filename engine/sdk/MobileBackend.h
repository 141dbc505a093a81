#pragma once
// Stand-in for the mobile backend suite's start-up surface: the dependency check and repair,
// and the suite's log level. No network. By default every check answers Available; a test
// makes it answer another status (SetDependencyStatus), and decides whether a repair helps.
#include "engine/core/Task.h"

namespace engine::sdk {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
// The status as a name, e.g. "UnavailableMissing".
const char* DependencyStatusName(DependencyStatus status);

enum class BackendLogLevel { Verbose, Debug, Info, Warning, Error, Assert };

class MobileBackend {
public:
    static MobileBackend& Instance();

    // Both complete at once with the configured status.
    Task<DependencyStatus> CheckDependenciesAsync();
    // After a repair that the test declared to help, later checks answer Available.
    Task<DependencyStatus> FixDependenciesAsync();
    void SetLogLevel(BackendLogLevel level) { logLevel_ = level; }
    BackendLogLevel LogLevel() const { return logLevel_; }

    // Test controls.
    void SetDependencyStatus(DependencyStatus status, bool repairHelps = false);
    int CheckCount() const { return checks_; }
    int FixCount() const { return fixes_; }
    void Reset();

private:
    DependencyStatus status_ = DependencyStatus::Available;
    bool repairHelps_ = false;
    BackendLogLevel logLevel_ = BackendLogLevel::Info;
    int checks_ = 0, fixes_ = 0;
};

}  // namespace engine::sdk
