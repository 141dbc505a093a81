/*
 * Asks the mobile backend's SDK whether its dependencies are usable, repairs them once if not and
 * asks again, and sets up push messaging on success. Two flags carry the state: one remembers a
 * successful check and can be reset, the other keeps the push handlers from being connected twice
 * and is not reset here.
 */
#include "services/analytics/FirebaseInitializer.h"

#include "engine/backend/BackendDependencies.h"
#include "engine/backend/BackendMessaging.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"

namespace ZizivodiVuruv::Firebase {

namespace {

// Only success is remembered. After a failure the next call runs the whole check again, repair
// included.
bool areDependenciesInitialized = false;

void SetUpPushMessaging() {
    using engine::backend::BackendMessaging;
    // Stands before the guard, so it runs on each successful check that reaches the SDK, also
    // after Forget; only the handlers below are connected once.
    BackendMessaging::SetTokenRegistrationOnInitEnabled(true);
    static bool subscribed = false;
    // Without this guard, a check after Forget would connect the handlers again and each message
    // would be logged twice.
    if (subscribed) return;
    subscribed = true;
    // The token is a credential of this device: it is never written to the log.
    BackendMessaging::TokenReceived().Connect(
        [](const std::string&) { engine::Log::Info("[Firebase] Received Registration Token"); });
    BackendMessaging::MessageReceived().Connect([](const std::string& from) {
        engine::Log::Info("[Firebase] Received a new message from: " + from);
    });
}

}  // namespace

engine::Task<bool> FirebaseInitializer::CheckFirebaseDependencies() {
    using engine::backend::BackendDependencies;
    using engine::backend::DependencyStatus;
    if (areDependenciesInitialized) co_return true;
    engine::Log::Info("[Firebase] Checking dependencies ...");
    auto status = co_await BackendDependencies::CheckDependenciesAsync();
    if (status == DependencyStatus::Available) {
        engine::Log::Info("[Firebase] dependencies ok.");
        areDependenciesInitialized = true;
        SetUpPushMessaging();
        co_return true;
    }
    engine::Log::Info("[KVFirebase] Dependencies not ok, Fixing dependencies ...");
    co_await BackendDependencies::FixDependenciesAsync();
    // The repair's own outcome is not looked at; only this second check decides between success
    // and failure.
    status = co_await BackendDependencies::CheckDependenciesAsync();
    if (status == DependencyStatus::Available) {
        engine::Log::Info("[KVFirebase] All Firebase dependencies resolved.");
        areDependenciesInitialized = true;
        SetUpPushMessaging();
        co_return true;
    }
    engine::Log::Error(std::string("[Firebase] Could not resolve all Firebase dependencies: ") +
                       engine::backend::DependencyStatusName(status));
    co_return false;
}

bool FirebaseInitializer::AreDependenciesInitialized() {
    return areDependenciesInitialized;
}

void FirebaseInitializer::Forget() {
    areDependenciesInitialized = false;
}

}  // namespace ZizivodiVuruv::Firebase
