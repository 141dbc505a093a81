#pragma once
// Local stand-in for the mobile backend's sign-in, as far as analytics uses it: the current
// user and an anonymous sign-in. The user it makes is kept in "backend-user.json" in the data
// folder, so a later launch over the same folder finds it, as the backend's own session store
// would. The sign-in answers on a worker thread, like the backend's completion handlers;
// tests choose the outcome, or an answer in the calling thread, or none at all. Thread-safe.
#include <functional>
#include <optional>
#include <string>

namespace engine::backend {

struct BackendUser {
    std::string userId;
    std::string displayName;
    bool isAnonymous = true;
};

struct SignInResult {
    bool IsCanceled = false;
    bool IsFaulted = false;
    std::string error;  // the failure's full text when faulted
    BackendUser user;   // when neither
};

enum class SignInOutcome { Succeed, Cancel, Fail, Never };

class BackendAuth {
public:
    static constexpr const char* UserFileName = "backend-user.json";
    using Completion = std::function<void(const SignInResult&)>;

    // The signed-in user of the current data folder, if any.
    static std::optional<BackendUser> CurrentUser();
    // Signs in with a new anonymous user (unless a test chose another outcome); the completion
    // runs once the user is current.
    static void SignInAnonymously(Completion completion);
    static void SignOut();

    // Tests.
    static void SetSignInOutcome(SignInOutcome outcome, std::string error = {});
    // False: the completion runs inside SignInAnonymously, on the calling thread.
    static void SetCompletionOnWorkerThread(bool onWorker);
    static int SignInCount();
    // Waits for every completion still running on a worker thread.
    static void WaitForCompletions();
    // Waits for completions, then: outcome Succeed on a worker thread, no user in memory (the
    // file stays, and is read again on the next CurrentUser).
    static void Reset();
};

}  // namespace engine::backend
