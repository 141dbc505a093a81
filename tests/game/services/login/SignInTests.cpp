// The sign-in service and its providers against the backend and game-services stand-ins.
#include <gtest/gtest.h>

#include "engine/backend/BackendAuth.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/StoreSignIn.h"
#include "game/persistence/PersistenceTestSupport.h"
#include "services/login/FirebaseAuthenticationService.h"
#include "services/login/LoginProviders.h"

namespace {

using engine::backend::AuthErrorCode;
using engine::backend::AuthOperation;
using engine::backend::AuthOutcome;
using engine::backend::BackendAuth;
using engine::backend::SignInOutcome;
using engine::sdk::SignInStatus;
using engine::sdk::StoreSignIn;
using namespace Voredude::Login;

// The backend and the store sign-in keep their state for the whole process, so it is reset both
// before and after every test. The destructor's body runs before the members go, so the service is
// still alive during the second reset.
class SignIn : public ::testing::Test {
protected:
    SignIn() {
        BackendAuth::Reset();
        // Keeps completions off the worker thread, so that results depend on the frames a test
        // runs and not on thread timing. One test switches this on to cover the other path.
        BackendAuth::SetCompletionOnWorkerThread(false);
        StoreSignIn::Instance().Reset();
    }
    ~SignIn() override {
        BackendAuth::Reset();
        StoreSignIn::Instance().Reset();
    }

    // The service as start-up makes it, once the backend has its anonymous user.
    void Start(bool anonymousUser = true) {
        // The user is signed in before Setup so that Setup finds one. With false there is none,
        // and Setup stays waiting while the test goes on.
        if (anonymousUser) BackendAuth::SignInAnonymously(nullptr);
        setup_ = service_.Setup({std::make_shared<GooglePlayLoginProvider>()});
        engine_.RunFrames(2);
    }

    // An unfinished login counts as false: the result is read only once the task has completed,
    // and the expectation above has already recorded the failure.
    bool Login() {
        auto login = service_.Login<GooglePlayLoginProvider>(NullAuthenticationParameters::SharedInstance());
        engine_.RunUntil([&] { return login.IsCompleted(); }, 100);
        EXPECT_TRUE(login.IsCompleted());
        return login.IsCompleted() && login.Result();
    }

    void Unlink() {
        auto unlink = service_.Unlink<GooglePlayLoginProvider>();
        engine_.RunUntil([&] { return unlink.IsCompleted(); }, 100);
        EXPECT_TRUE(unlink.IsCompleted());
    }

    persistence_test::ScopedDataFolder folder_;
    engine::Engine engine_;
    FirebaseAuthenticationService service_;
    // Kept as a member because Setup can still be waiting for a user when the helper that began it
    // returns.
    engine::Task<> setup_;
};

TEST_F(SignIn, BeforeSetupHasSeenAUserThereIsNone) {
    setup_ = service_.Setup({std::make_shared<GooglePlayLoginProvider>()});
    engine_.RunFrames(3);
    // Setup does not finish without a user, however many of these frames pass; a caller that waits
    // for it waits for the first sign-in.
    EXPECT_FALSE(setup_.IsCompleted());
    EXPECT_FALSE(service_.IsLoggedIn());
    EXPECT_FALSE(service_.IsAnonymous());
    // Without a user the service hands out a placeholder with the id INVALID and an empty name, so
    // callers can read the user without a null check but must ask IsLoggedIn to know if it is
    // real.
    EXPECT_EQ(service_.LoggedUser().Id(), "INVALID");
    EXPECT_EQ(service_.LoggedUser().DisplayName(), "");
    // The analytics start signs in anonymously, on a worker thread.
    BackendAuth::SetCompletionOnWorkerThread(true);
    BackendAuth::SignInAnonymously(nullptr);
    // Two steps are needed: first the worker thread has to be done, then frames have to run so
    // that the service takes up the new user.
    BackendAuth::WaitForCompletions();
    engine_.RunFrames(2);
    EXPECT_TRUE(setup_.IsCompleted());
    EXPECT_TRUE(service_.IsLoggedIn());
    EXPECT_TRUE(service_.IsAnonymous());
    EXPECT_FALSE(service_.IsProviderLinked<GooglePlayLoginProvider>());
}

TEST_F(SignIn, LinkingTheGameServicesAccountToTheAnonymousUserKeepsItsId) {
    Start();
    const std::string anonymousId = service_.LoggedUser().Id();
    // Set before the login, so the silent sign-in succeeds and no interactive step is needed.
    StoreSignIn::Instance().SetSignedInOnDevice(true);
    EXPECT_TRUE(Login());
    // The existing user gains the provider through a link. Signing in with the credential could
    // have switched to another id, and what is stored under the anonymous one would no longer
    // match.
    EXPECT_EQ(BackendAuth::OperationCount(AuthOperation::Link), 1);
    EXPECT_EQ(service_.LoggedUser().Id(), anonymousId);
    EXPECT_FALSE(service_.IsAnonymous());
    EXPECT_TRUE(service_.IsProviderLinked<GooglePlayLoginProvider>());
    EXPECT_FALSE(service_.IsProcessing());
    // Already signed in on the device: no interactive sign-in was shown.
    EXPECT_EQ(StoreSignIn::Instance().InteractiveCount(), 0);

    Unlink();
    EXPECT_FALSE(service_.IsProviderLinked<GooglePlayLoginProvider>());
    // Unlinking takes away the provider, not the session: the user remains logged in.
    EXPECT_TRUE(service_.IsLoggedIn());
}

TEST_F(SignIn, WithoutABackendUserTheCredentialSignsIn) {
    // Setup is still waiting for a user at this point, and the login works all the same.
    Start(false);
    auto login = service_.Login<GooglePlayLoginProvider>(NullAuthenticationParameters::SharedInstance());
    engine_.RunUntil([&] { return login.IsCompleted(); }, 100);
    ASSERT_TRUE(login.IsCompleted());
    EXPECT_TRUE(login.Result());
    // With no current user there is nothing to link to, so the credential is used to sign in
    // directly and the link count stays at 0.
    EXPECT_EQ(BackendAuth::OperationCount(AuthOperation::SignInWithCredential), 1);
    EXPECT_EQ(BackendAuth::OperationCount(AuthOperation::Link), 0);
    EXPECT_TRUE(service_.IsLoggedIn());
    EXPECT_TRUE(service_.IsProviderLinked<GooglePlayLoginProvider>());
}

TEST_F(SignIn, FailuresAndCancellationsOfEachStepLeaveThePlayerAsTheyWere) {
    struct Case {
        const char* name;
        SignInStatus interactive;
        AuthOperation operation;
        AuthOutcome outcome;
        const char* line;
    };
    // In the first case the flow ends at the interactive step, so the link outcome is left empty.
    // The other two pass that step and stop at the link, once by a network failure and once by
    // cancellation.
    const Case cases[] = {
        {"player cancels the sign-in",
         SignInStatus::Canceled,
         AuthOperation::Link,
         {},
         "TryLogin Failed. Status: Canceled"},
        {"link fails on the network",
         SignInStatus::Success,
         AuthOperation::Link,
         {SignInOutcome::Fail, AuthErrorCode::NetworkRequestFailed},
         "Failed to link firebase account. Error:\n\nOne or more errors occurred. (NetworkRequestFailed)"},
        {"link cancelled",
         SignInStatus::Success,
         AuthOperation::Link,
         {SignInOutcome::Cancel, {}},
         "Link account in firebase cancelled."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the process-wide state, so each one resets it and builds a service of
        // its own in place of the fixture's.
        BackendAuth::Reset();
        BackendAuth::SetCompletionOnWorkerThread(false);
        StoreSignIn::Instance().Reset();
        FirebaseAuthenticationService service;
        BackendAuth::SignInAnonymously(nullptr);
        auto setup = service.Setup({std::make_shared<GooglePlayLoginProvider>()});
        engine_.RunFrames(2);
        const std::string id = service.LoggedUser().Id();
        // After the reset the player is not signed in on the device, so the silent attempt does
        // not succeed and the interactive one, whose status is set here, decides.
        StoreSignIn::Instance().SetSignInStatus(c.interactive);
        // Set after the reset, which starts the case afresh, and after the setup, so that the
        // scripted outcome meets the login and nothing before it.
        BackendAuth::SetOperationOutcome(c.operation, c.outcome);
        engine::LogCapture log;
        auto login = service.Login<GooglePlayLoginProvider>(NullAuthenticationParameters::SharedInstance());
        engine_.RunUntil([&] { return login.IsCompleted(); }, 100);
        ASSERT_TRUE(login.IsCompleted());
        EXPECT_FALSE(login.Result());
        // All three cases return false; the log line is what shows that the intended step was the
        // one that stopped the login.
        EXPECT_TRUE(log.Contains(c.line));
        // The mark has to be cleared on failure too, since a service that is still processing
        // refuses later requests.
        EXPECT_FALSE(service.IsProcessing());
        EXPECT_TRUE(service.IsLoggedIn());
        EXPECT_TRUE(service.IsAnonymous());
        EXPECT_EQ(service.LoggedUser().Id(), id);
        EXPECT_TRUE(BackendAuth::CurrentUser().has_value());
    }
}

TEST_F(SignIn, AnAccountOfAnotherUserIsSignedInOnceAFreshCredentialIsThere) {
    // The game-services account already belongs to another backend user.
    const auto other = BackendAuth::AddAccount(BackendAuth::GameServicesCredential("local-player:0"));
    StoreSignIn::Instance().SetSignInStatus(SignInStatus::Success);
    Start();
    engine::LogCapture log;
    EXPECT_TRUE(Login());
    // The id changes here, unlike after a successful link: the player is now the other account's
    // user, not the anonymous one.
    EXPECT_EQ(service_.LoggedUser().Id(), other.userId);
    EXPECT_TRUE(service_.IsProviderLinked<GooglePlayLoginProvider>());
    EXPECT_TRUE(log.Contains("(CredentialAlreadyInUse)"));
    EXPECT_TRUE(log.Contains("[FirebaseAuthenticationService] - Trying to Sign in as the given account."));
    EXPECT_TRUE(log.Contains("[FirebaseAuthenticationService] - Login successfully"));
    // The provider ran its flow twice; the second time the silent sign-in succeeded.
    EXPECT_EQ(StoreSignIn::Instance().InteractiveCount(), 1);
    // The first round counts one silent attempt that fails and one interactive sign-in, the second
    // round one silent attempt, which makes 2 silent and 1 interactive.
    EXPECT_EQ(StoreSignIn::Instance().SilentCount(), 2);
}

// A provider that hands out the credentials it is given, one per login, then none.
class ScriptedProvider final : public ILoginProvider {
public:
    // The same id as the real game-services provider uses, so its credentials and the service's
    // provider checks agree.
    std::string ProviderId() const override { return BackendAuth::GameServicesProviderId; }
    engine::Task<Credential> Login(const IAuthenticationParameters&) override {
        ++logins;
        // The login is counted before this test, so a call that gets nothing still shows in the
        // counter. Null is how a provider says that it has no credential.
        if (credentials.empty()) co_return nullptr;
        // Copied before the erase, which destroys the element at the front.
        auto next = credentials.front();
        credentials.erase(credentials.begin());
        co_return next;
    }
    engine::Task<> Logout() override { co_return; }
    std::vector<Credential> credentials;
    int logins = 0;
};

TEST_F(SignIn, WithoutAFreshCredentialForTheOtherAccountNobodyIsSignedOut) {
    BackendAuth::AddAccount(BackendAuth::GameServicesCredential("taken:0"));
    BackendAuth::SignInAnonymously(nullptr);
    auto provider = std::make_shared<ScriptedProvider>();
    // One credential for two logins: the first is spent on the link, which fails because the
    // account is taken, and the second login returns null. The credential ends in 1 and the
    // account was added with 0, yet both mean the same account.
    provider->credentials = {
        std::make_shared<engine::backend::AuthCredential>(BackendAuth::GameServicesCredential("taken:1"))};
    setup_ = service_.Setup({provider});
    engine_.RunFrames(2);
    const std::string anonymousId = service_.LoggedUser().Id();
    auto login = service_.Login<ScriptedProvider>(NullAuthenticationParameters::SharedInstance());
    engine_.RunUntil([&] { return login.IsCompleted(); }, 100);
    ASSERT_TRUE(login.IsCompleted());
    EXPECT_FALSE(login.Result());
    EXPECT_EQ(provider->logins, 2);
    EXPECT_TRUE(service_.IsLoggedIn());
    EXPECT_TRUE(service_.IsAnonymous());
    EXPECT_EQ(service_.LoggedUser().Id(), anonymousId);
    ASSERT_TRUE(BackendAuth::CurrentUser().has_value());
    // The backend is asked as well as the service. Signing the anonymous user out before a fresh
    // credential is in hand would leave the player with no user at all.
    EXPECT_EQ(BackendAuth::CurrentUser()->userId, anonymousId);
}

TEST_F(SignIn, ASecondRequestWhileOneRunsIsRefusedWithoutAskingAnyProvider) {
    Start();
    // The store never answers from here on, which holds the first login open for as long as the
    // test needs it.
    StoreSignIn::Instance().SetCallbacksNever(true);
    auto first = service_.Login<GooglePlayLoginProvider>(NullAuthenticationParameters::SharedInstance());
    engine_.RunFrames(2);
    EXPECT_TRUE(service_.IsProcessing());
    // The first login has made its silent attempt by now, so the count is noted to show that the
    // second login adds none.
    const int silent = StoreSignIn::Instance().SilentCount();
    auto second = service_.Login<GooglePlayLoginProvider>(NullAuthenticationParameters::SharedInstance());
    // No frame runs between the call and this check: the refusal is immediate, and the unlink
    // below likewise completes at once while the login is running.
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_FALSE(second.Result());
    EXPECT_EQ(StoreSignIn::Instance().SilentCount(), silent);
    auto unlink = service_.Unlink<GooglePlayLoginProvider>();
    EXPECT_TRUE(unlink.IsCompleted());
    // A platform that never calls back gives up after its time limit: the service is free again.
    engine_.RunUntil([&] { return first.IsCompleted(); }, 60 * 60 * 3);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_FALSE(first.Result());
    EXPECT_FALSE(service_.IsProcessing());
}

TEST_F(SignIn, ProvidersTheServiceDoesNotHoldAndTheEmailProvidersParameters) {
    Start();
    // Setup was given only the game-services provider. Asking for another type ends at once with
    // false and does not throw.
    auto login =
        service_.Login<EmailAndPasswordLoginProvider>(NullAuthenticationParameters::SharedInstance());
    ASSERT_TRUE(login.IsCompleted());
    EXPECT_FALSE(login.Result());
    EXPECT_FALSE(service_.IsProviderLinked<EmailAndPasswordLoginProvider>());

    EmailAndPasswordLoginProvider email;
    engine::LogCapture log;
    // The parameters' type is checked when the provider runs: the shared null parameters give a
    // null credential and an error line, not an exception.
    auto none = email.Login(NullAuthenticationParameters::SharedInstance());
    ASSERT_TRUE(none.IsCompleted());
    EXPECT_EQ(none.Result(), nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "[EmailAndPasswordLoginProvider] wrong authentication parameters! An instance of "
                     "'EmailAndPasswordAuthenticationParameters' was expected"));
    EmailAndPasswordAuthenticationParameters parameters;
    parameters.Email = "player@example.org";
    parameters.Password = "hunter2";
    // The credential is ready without running a frame, so building it waits for no answer from the
    // backend.
    auto credential = email.Login(parameters);
    ASSERT_TRUE(credential.IsCompleted());
    ASSERT_NE(credential.Result(), nullptr);
    EXPECT_EQ(credential.Result()->providerId, "password");
}

TEST_F(SignIn, NothingPersonalReachesTheLog) {
    // The capture starts before the setup, so the lines about the anonymous user are covered along
    // with those of the login.
    engine::LogCapture log;
    Start();
    StoreSignIn::Instance().SetPlayerId("alice-1234");
    StoreSignIn::Instance().SetSignedInOnDevice(true);
    EXPECT_TRUE(Login());
    const std::string id = service_.LoggedUser().Id();
    // These two lines show that the login state and the providers were really logged; without them
    // the absence of the ids below would prove little.
    EXPECT_TRUE(log.Contains("[FirebaseAuthenticationService] - Login state changed: "));
    EXPECT_TRUE(log.Contains("[FirebaseAuthenticationService] Providers: - gameservices.local"));
    EXPECT_FALSE(log.Contains(id));
    EXPECT_FALSE(log.Contains("alice-1234"));
}

}  // namespace
