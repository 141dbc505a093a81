#pragma once
// Local stand-in for the mobile backend's sign-in: the current user, an anonymous sign-in,
// sign-in with a credential, linking and unlinking a provider, sign-out and the state-change
// notice. The current user is kept in "backend-user.json" in the data folder and the accounts
// that credentials belong to in "backend-accounts.json", so a later launch over the same folder
// finds them, as the backend's own session store would.
//
// The anonymous sign-in answers on a worker thread, like the backend's completion handlers;
// tests choose the outcome, or an answer in the calling thread, or none at all. The credential
// operations are tasks that complete on the next frame of the main loop (or never, or with an
// error, or cancelled, as a test chooses per operation). StateChanged is raised on the main loop:
// at once by the credential operations and sign-out, and by DispatchStateChanges for a change
// made on a worker thread. Thread-safe.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"

namespace engine::backend {

enum class SignInOutcome { Succeed, Cancel, Fail, Never };

struct BackendUser {
    std::string userId;
    std::string displayName;
    bool isAnonymous = true;
    std::vector<std::string> providerIds;  // the providers linked to the user, in link order
};

// What a provider hands the backend: the kind of account and its proof (a server auth code,
// or an e-mail and password).
struct AuthCredential {
    std::string providerId;
    std::string account;  // the game-services account or the e-mail
    std::string secret;
};

// The backend's own error kinds (anything a credential operation fails with is one of these).
enum class AuthErrorCode {
    NetworkRequestFailed,
    CredentialAlreadyInUse,  // the credential belongs to another user
    ProviderAlreadyLinked,
    NoSuchProvider,
    InvalidCredential,
    NoSignedInUser,
    InternalError,
};
const char* AuthErrorName(AuthErrorCode code);

struct AuthOperationResult {
    bool IsCanceled = false;
    bool IsFaulted = false;
    std::vector<AuthErrorCode> errors;  // when faulted: the group, outermost first
    std::string message;                // the group's text, without personal data
    std::optional<BackendUser> user;    // when neither
};

enum class AuthOperation { SignInWithCredential, Link, Unlink };

struct AuthOutcome {
    SignInOutcome kind = SignInOutcome::Succeed;
    AuthErrorCode error = AuthErrorCode::NetworkRequestFailed;  // when kind is Fail
};

struct SignInResult {
    bool IsCanceled = false;
    bool IsFaulted = false;
    std::string error;  // the failure's full text when faulted
    BackendUser user;   // when neither
};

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

    // Provider ids of the two account kinds.
    static constexpr const char* GameServicesProviderId = "gameservices.local";
    static constexpr const char* PasswordProviderId = "password";
    static AuthCredential GameServicesCredential(const std::string& serverAuthCode);
    static AuthCredential EmailCredential(const std::string& email, const std::string& password);

    // Signs in as the user the credential belongs to (a new user for an unknown credential).
    static Task<AuthOperationResult> SignInWithCredential(AuthCredential credential);
    // Links the credential to the current user.
    static Task<AuthOperationResult> LinkWithCredential(AuthCredential credential);
    // Removes the provider from the current user.
    static Task<AuthOperationResult> Unlink(std::string providerId);
    // Raised on the main loop when the current user changes.
    static Signal<>& StateChanged();
    // Raises StateChanged for a change a worker thread made; the sign-in service calls it from
    // the frame loop.
    static void DispatchStateChanges();

    // Tests.
    static void SetOperationOutcome(AuthOperation operation, AuthOutcome outcome);
    static int OperationCount(AuthOperation operation);
    // Makes a user that owns the credential, without signing in as it.
    static BackendUser AddAccount(const AuthCredential& credential, const std::string& displayName = {});

    // Tests.
    static void SetSignInOutcome(SignInOutcome outcome, std::string error = {});
    // False: the completion runs inside SignInAnonymously, on the calling thread.
    static void SetCompletionOnWorkerThread(bool onWorker);
    static int SignInCount();
    // Waits for every completion still running on a worker thread.
    static void WaitForCompletions();
    // Waits for completions, then: outcomes Succeed (anonymous sign-in on a worker thread), no
    // user or accounts in memory (the files stay, and are read again when next needed), no
    // StateChanged listeners.
    static void Reset();
};

}  // namespace engine::backend
