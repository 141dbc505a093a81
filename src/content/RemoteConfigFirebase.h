#pragma once
// The adapter between the remote configuration and the mobile backend (engine stand-in):
// waits for the backend's dependency check and the creation date, hands over the local
// defaults, starts the fetch and reports its end with OnCompleteFetch.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/backend/RemoteConfigBackend.h"
#include "engine/core/Preferences.h"
#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"

namespace ZizivodiVuruv::Firebase {

struct RemoteConfigFirebaseSettings {
    engine::backend::RemoteConfigBackend* backend = nullptr;  // none: the default instance
    std::function<engine::Task<bool>()> dependencyCheck;      // none: the backend's own check
    engine::Preferences* preferences = nullptr;               // none: the process preferences
    // The preference the analytics start-up writes with the first-run date.
    std::string creationDateKey = "kv_creation_date";
    int creationDateWaits = 5;
    int creationDateWaitMilliseconds = 500;
};

class RemoteConfigFirebase {
public:
    explicit RemoteConfigFirebase(RemoteConfigFirebaseSettings settings);
    ~RemoteConfigFirebase();

    // Dependency check, creation-date wait, defaults, then the fetch is started (not awaited).
    engine::Task<> Initialize(std::map<std::string, std::string> defaults);
    engine::backend::RemoteConfigBackend& Backend() { return *settings_.backend; }

    // Raised on the main loop when the fetch has ended (whatever its outcome).
    engine::Signal<> OnCompleteFetch;

private:
    static engine::Task<> FetchCompleted(std::shared_ptr<bool> alive, RemoteConfigFirebase* self,
                                         engine::backend::FetchOutcome outcome);
    engine::Task<> ApplyFetchedData();

    RemoteConfigFirebaseSettings settings_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ZizivodiVuruv::Firebase
