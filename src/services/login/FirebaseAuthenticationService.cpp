/*
 * Keeps a copy of the backend's current user and runs login, linking and unlinking as coroutines
 * around it. Setup waits for a first user and then subscribes to state changes; Dispose ends both.
 * A login gets a credential from the provider, after which FinishLogin signs in or links, and a
 * link refused because the account belongs to someone else goes through a sign-out and a new
 * sign-in. The processing flag spans a whole login or unlink, and successful steps store the
 * returned user at once so that callers can read it straight after their await.
 */
#include "services/login/FirebaseAuthenticationService.h"

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"

namespace Voredude::Login {

using engine::backend::AuthErrorCode;
using engine::backend::AuthOperationResult;
using engine::backend::BackendAuth;

namespace {

std::string Line(const std::string& text) {
    return std::string(FirebaseAuthenticationService::LogPrefix) + text;
}

// The text form of an error group: the backend's error names only.
std::string ErrorText(const AuthOperationResult& result) {
    // Two errors give the sentence followed by " (first name) (second name)"; an empty list gives
    // the sentence alone.
    std::string text = "One or more errors occurred.";
    for (auto code : result.errors) text += std::string(" (") + engine::backend::AuthErrorName(code) + ")";
    return text;
}

// Clears the processing marker however the operation ends.
struct Processing {
    // A reference to the service's own flag, so the service must outlive the operation. The
    // destructor clears the flag whatever it was before, which is why callers test it before they
    // create a marker.
    bool& flag;
    explicit Processing(bool& f) : flag(f) { flag = true; }
    ~Processing() { flag = false; }
};

}  // namespace

// Tells a Setup that is still waiting for a user that its object is gone. Setup holds its own
// share of this flag, so reading it stays valid.
FirebaseAuthenticationService::~FirebaseAuthenticationService() {
    *_alive = false;
}

engine::Task<> FirebaseAuthenticationService::Setup(std::vector<std::shared_ptr<ILoginProvider>> providers) {
    engine::Log::Info(Line(" - Setting up login service"));
    // Set before the wait below, because the loop takes false to mean that Dispose was called.
    _firebaseAuth = true;
    _providers = std::move(providers);
    // A change made on a worker thread (the analytics start's anonymous sign-in) reaches the
    // handler on the frame loop.
    if (auto* engine = engine::Engine::Current())
        _dispatch = engine->AddPreUpdate([] { BackendAuth::DispatchStateChanges(); });
    auto alive = _alive;
    const double start = engine::Time::RealtimeSinceStartup();
    bool warned = false;
    while (!BackendAuth::CurrentUser()) {
        // The warning does not end the wait. If the wait starts at 12 seconds, it is logged on the
        // first frame at or after 42, and the loop goes on.
        if (!warned && engine::Time::RealtimeSinceStartup() - start >= SetupWarningSeconds) {
            warned = true;
            engine::Log::Warning(Line(" - No backend user yet; the sign-in service waits for one"));
        }
        co_await engine::NextFrame();
        // The order counts: _firebaseAuth is a member and may be read only once the local flag has
        // shown that the object still exists.
        if (!*alive || !_firebaseAuth) co_return;
    }
    // Called by hand for the user the wait has just found, so LoggedUser is filled even if no
    // further change is reported.
    OnStateChanged();
    _stateChanged = BackendAuth::StateChanged().Connect([this] { OnStateChanged(); });
}

// Replaces the stored user with the backend's. After a sign-out that is none, so IsLoggedIn turns
// false and nothing is logged.
void FirebaseAuthenticationService::OnStateChanged() {
    _currentUser.FirebaseUser = BackendAuth::CurrentUser();
    if (!_currentUser.FirebaseUser) return;
    engine::Log::Info(Line(std::string(" - Login state changed: ") +
                           (_currentUser.FirebaseUser->isAnonymous ? "anonymous user" : "signed-in user")));
    for (const auto& providerId : _currentUser.FirebaseUser->providerIds)
        engine::Log::Info(Line(" Providers: - " + providerId));
}

void FirebaseAuthenticationService::Dispose() {
    _stateChanged.Disconnect();
    _dispatch.Disconnect();
    // Also ends a Setup that is still waiting, on its next frame. The last user and the providers
    // remain stored.
    _firebaseAuth = false;
}

void FirebaseAuthenticationService::Logout() {
    // The stored user is not touched here; it is cleared when the state change reaches
    // OnStateChanged.
    BackendAuth::SignOut();
}

engine::Task<bool> FirebaseAuthenticationService::LoginWith(ILoginProvider* provider,
                                                            const IAuthenticationParameters& parameters) {
    // The provider is null when Setup was given none of the requested kind. The parameters are
    // held by reference across the awaits below, so the caller must keep them alive until the task
    // ends.
    if (_processing || !provider) co_return false;
    // The provider's start runs before the marker shows, as its step is started first.
    auto credentialTask = provider->Login(parameters);
    Processing processing(_processing);
    Credential credential = co_await credentialTask;
    if (!credential) co_return false;
    // The marker lives until this await is over, so a second request is also refused while the
    // backend is still signing in or linking.
    co_return co_await FinishLogin(*provider, parameters, std::move(credential));
}

// Chooses between signing in and linking. The stored user can lag behind, since state changes are
// handed out on the frame loop.
engine::Task<bool> FirebaseAuthenticationService::FinishLogin(ILoginProvider& provider,
                                                              const IAuthenticationParameters& parameters,
                                                              Credential credential) {
    // The backend's current user decides, not the one last seen.
    if (!BackendAuth::CurrentUser()) co_return co_await SignIn(std::move(credential));
    co_return co_await LinkAccount(provider, parameters, std::move(credential));
}

engine::Task<bool> FirebaseAuthenticationService::SignIn(Credential credential) {
    if (!credential) co_return false;
    auto result = co_await BackendAuth::SignInWithCredential(*credential);
    if (result.IsCanceled) {
        engine::Log::Error(Line(" - Login in firebase cancelled."));
        co_return false;
    }
    if (result.IsFaulted) {
        engine::Log::Error(engine::Format("[{0}] - Login in firebase encountered an error: {1}",
                                          "FirebaseAuthenticationService", ErrorText(result)));
        co_return false;
    }
    // Stored here without waiting for the state change, so a caller that reads LoggedUser after
    // its await sees the new user.
    _currentUser.FirebaseUser = result.user;
    engine::Log::Info(Line(" - Login successfully"));
    co_return true;
}

// Needs a credential that is not null, which LoginWith has checked. It keeps the provider and the
// parameters because one kind of failure requires a second Login with them.
engine::Task<bool> FirebaseAuthenticationService::LinkAccount(ILoginProvider& provider,
                                                              const IAuthenticationParameters& parameters,
                                                              Credential credential) {
    auto result = co_await BackendAuth::LinkWithCredential(*credential);
    if (result.IsCanceled) {
        engine::Log::Error(Line(" - Link account in firebase cancelled."));
        co_return false;
    }
    if (!result.IsFaulted) {
        _currentUser.FirebaseUser = result.user;
        co_return true;
    }
    engine::Log::Error(engine::Format("[{0}] - Failed to link firebase account. Error:\n\n{1}",
                                      "FirebaseAuthenticationService", ErrorText(result)));
    // Only an account that already belongs to another user is worth switching to.
    if (result.errors.empty() || result.errors.front() != AuthErrorCode::CredentialAlreadyInUse)
        co_return false;
    // Reached only when the first error is CredentialAlreadyInUse; the same code further down the
    // list does not count. The credential already used for the link is dropped, and the current
    // user stays signed in while a new one is fetched.
    credential.reset();
    Credential fresh = co_await provider.Login(parameters);
    if (!fresh) {
        engine::Log::Error(Line(" - No fresh credential for the other account; staying signed in"));
        co_return false;
    }
    co_return co_await HandleLinkingError(std::move(fresh));
}

// Signs out first so that SignIn starts without a current user. If the sign-out throws, the
// sign-in is not tried and the caller gets false.
engine::Task<bool> FirebaseAuthenticationService::HandleLinkingError(Credential credential) {
    engine::Log::Info(Line(" - Trying to Sign in as the given account."));
    try {
        BackendAuth::SignOut();
    } catch (const std::exception& e) {
        engine::Log::Error(Line(std::string(" - ") + e.what()));
        co_return false;
    }
    co_return co_await SignIn(std::move(credential));
}

engine::Task<> FirebaseAuthenticationService::UnlinkWith(ILoginProvider* provider) {
    if (_processing || !provider) co_return;
    // The provider's own logout is started before the marker is set, in the same order as in
    // LoginWith, and is finished before the backend is asked to unlink.
    auto logout = provider->Logout();
    Processing processing(_processing);
    co_await logout;
    // Named first: g++ 12 destroys a temporary made inside co_await twice.
    std::string providerId = provider->ProviderId();
    co_await UnlinkAccount(std::move(providerId));
}

// Takes the identifier by value, so the coroutine owns the string while it waits. No result is
// returned: after a cancel or an error the stored user is unchanged, and IsLinked still reports
// the provider.
engine::Task<> FirebaseAuthenticationService::UnlinkAccount(std::string providerId) {
    auto result = co_await BackendAuth::Unlink(std::move(providerId));
    if (result.IsCanceled) {
        engine::Log::Error(Line(" - Unlink account in firebase cancelled."));
    } else if (result.IsFaulted) {
        engine::Log::Error(Line(" - Unlink account in firebase encountered an error: " + ErrorText(result)));
    } else {
        _currentUser.FirebaseUser = result.user;
    }
}

// Looks only at the stored user's provider list and does not ask the backend. With no user, or no
// provider of the requested kind, the answer is false.
bool FirebaseAuthenticationService::IsLinked(ILoginProvider* provider) const {
    if (!_currentUser.FirebaseUser || !provider) return false;
    const std::string id = provider->ProviderId();
    for (const auto& p : _currentUser.FirebaseUser->providerIds)
        if (p == id) return true;
    return false;
}

}  // namespace Voredude::Login
