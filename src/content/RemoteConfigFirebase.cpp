/*
 * Runs one start-up sequence against the configured backend: it awaits the dependency check, polls
 * the preferences for the creation-date key, hands over the defaults and starts a fetch without
 * waiting for its end. The fetch callback then starts a coroutine that logs the outcome, activates
 * the data after a success and emits OnCompleteFetch. The shared flag alive_ ties the callback to
 * the object's lifetime: the destructor clears it, and the callback path reads it before using the
 * object.
 */
#include "content/RemoteConfigFirebase.h"

#include "content/RemoteConfigLog.h"
#include "engine/backend/BackendDependencies.h"
#include "engine/core/Format.h"
#include "engine/core/Task.h"

namespace ZizivodiVuruv::Firebase {

using detail::LogRemoteConfig;
using engine::LogLevel;
namespace backend = engine::backend;

RemoteConfigFirebase::RemoteConfigFirebase(RemoteConfigFirebaseSettings settings)
    : settings_(std::move(settings)) {
    // Settings left null or empty are filled once here, so the other methods use them without a
    // check.
    if (!settings_.backend) settings_.backend = &backend::RemoteConfigBackend::DefaultInstance();
    if (!settings_.dependencyCheck)
        settings_.dependencyCheck = [] {
            return backend::BackendDependencies::CheckAndFixDependenciesAsync();
        };
    if (!settings_.preferences) settings_.preferences = &engine::Preferences::Instance();
}

RemoteConfigFirebase::~RemoteConfigFirebase() {
    *alive_ = false;
}

engine::Task<> RemoteConfigFirebase::Initialize(std::map<std::string, std::string> defaults) {
    // The result is for the services initialiser to act on; here only the wait matters.
    co_await settings_.dependencyCheck();
    // The analytics start-up stores the first-run date before the remote configuration starts;
    // give it a moment when it has not yet, but never hold the fetch back longer than that.
    for (int wait = 0; wait < settings_.creationDateWaits; ++wait) {
        // The key is tested before each delay, so a date already stored costs no wait. With the
        // default 5 waits of 500 ms the loop gives up after about 2.5 seconds.
        if (settings_.preferences->HasKey(settings_.creationDateKey)) break;
        co_await engine::DelayRealtime(settings_.creationDateWaitMilliseconds);
    }
    co_await settings_.backend->SetDefaultsAsync(std::move(defaults));
    // The callback holds its own share of the flag and can still read it after this object is
    // gone.
    auto alive = alive_;
    settings_.backend->FetchAsync(0, [alive, this](const backend::FetchOutcome& outcome) {
        if (!*alive) return;
        FetchCompleted(alive, this, outcome).Forget();
    });
}

// Static, with the flag and the outcome taken by value, so the coroutine keeps its own copies
// while it is suspended, even if the object is destroyed meanwhile.
engine::Task<> RemoteConfigFirebase::FetchCompleted(std::shared_ptr<bool> alive, RemoteConfigFirebase* self,
                                                    backend::FetchOutcome outcome) {
    if (outcome.IsCanceled) {
        LogRemoteConfig(LogLevel::Error, "Fetch canceled.");
    } else if (outcome.IsFaulted) {
        LogRemoteConfig(LogLevel::Error, "Fetch encountered an error: " + outcome.Message + ".");
        for (const auto& inner : outcome.InnerFailures) {
            LogRemoteConfig(LogLevel::Error, "Inner exception Message: " + inner.Message + ". Stack trace: " +
                                                 inner.StackTrace + ". Help link " + inner.HelpLink);
        }
    } else {
        LogRemoteConfig(LogLevel::Info, "Fetch completed successfully.");
        co_await self->ApplyFetchedData();
        // The object may have been destroyed during the await, so the flag is read again before
        // self is used.
        if (!*alive) co_return;
    }
    if (!self->OnCompleteFetch.Empty()) {
        LogRemoteConfig(LogLevel::Info, "Executing OnCompleteFetch");
        self->OnCompleteFetch.Emit();
    }
}

engine::Task<> RemoteConfigFirebase::ApplyFetchedData() {
    LogRemoteConfig(LogLevel::Info, "Applying fetched data ...");
    auto& backend = *settings_.backend;
    switch (backend.GetLastFetchStatus()) {
        case backend::LastFetchStatus::Pending:
            LogRemoteConfig(LogLevel::Info, "Fetch status is pending.");
            break;
        case backend::LastFetchStatus::Failure:
            LogRemoteConfig(
                LogLevel::Info,
                engine::Format("Fetch failed. Failure reason: {0}",
                               backend::FetchFailureReasonName(backend.GetLastFetchFailureReason())));
            break;
        case backend::LastFetchStatus::Success:
            // Awaited, so that the caller emits OnCompleteFetch only after the activation has
            // ended.
            co_await backend.ActivateAsync();
            LogRemoteConfig(LogLevel::Info, "Remote data is available now.");
            break;
    }
}

}  // namespace ZizivodiVuruv::Firebase
