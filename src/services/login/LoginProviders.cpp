/*
 * Turns a sign-in into a backend credential, or into null when there is none to give. The
 * game-services login runs on platform callbacks: they write into a shared Run, and the coroutine
 * waits on that block until the flow ends or time runs out. The e-mail login waits for nothing and
 * depends on the concrete type of its parameters. Neither provider has fields, so no state passes
 * from one login to the next.
 */
#include "services/login/LoginProviders.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/sdk/StoreSignIn.h"

namespace Voredude::Login {

using engine::backend::BackendAuth;
using engine::sdk::SignInStatus;
using engine::sdk::StoreSignIn;

const NullAuthenticationParameters& NullAuthenticationParameters::SharedInstance() {
    static const NullAuthenticationParameters shared;
    return shared;
}

std::string GooglePlayLoginProvider::ProviderId() const {
    return BackendAuth::GameServicesProviderId;
}

engine::Task<Credential> GooglePlayLoginProvider::Login(const IAuthenticationParameters&) {
    // The platform's callbacks only set these two values; they live in a block of their own,
    // so a callback that comes after the login gave up finds them still there.
    struct Run {
        bool waiting = false;  // true once the flow has ended
        std::string token;
    };
    auto run = std::make_shared<Run>();
    // Shared by both sign-in paths. The token is stored before the flag, so it is in place when
    // the flag ends the wait.
    auto onCode = [run](const std::string& code) {
        run->token = code;
        run->waiting = true;
    };
    auto& platform = StoreSignIn::Instance();
    platform.Authenticate([run, onCode](SignInStatus status) {
        if (status == SignInStatus::Success) {
            StoreSignIn::Instance().RequestServerSideAccess(true, onCode);
            return;
        }
        engine::Log::Info(std::string("Player not already logged in. Status: ") +
                          engine::sdk::SignInStatusName(status));
        // The first failure leaves `waiting` false because this second attempt follows; only a
        // failure here ends the flow without a token.
        StoreSignIn::Instance().ManuallyAuthenticate([run, onCode](SignInStatus interactive) {
            if (interactive == SignInStatus::Success) {
                StoreSignIn::Instance().RequestServerSideAccess(true, onCode);
                return;
            }
            engine::Log::Info(std::string("TryLogin Failed. Status: ") +
                              engine::sdk::SignInStatusName(interactive));
            run->waiting = true;
        });
    });
    const double start = engine::Time::RealtimeSinceStartup();
    // With a start at 10.0 s the wait ends at 130.0 s at the latest check that still finds no
    // answer.
    auto endedOrLate = [run, start] {
        return run->waiting || engine::Time::RealtimeSinceStartup() - start >= TimeoutSeconds;
    };
    co_await engine::WaitUntil(endedOrLate);
    // The flag decides, not the clock: an answer that arrives just as time runs out is still used.
    if (!run->waiting) {
        engine::Log::Warning("[GooglePlayLoginProvider] The game-services sign-in did not answer in time");
        co_return nullptr;
    }
    // Empty after both sign-ins failed, or when the platform handed over an empty code.
    if (run->token.empty()) co_return nullptr;
    co_return std::make_shared<engine::backend::AuthCredential>(
        BackendAuth::GameServicesCredential(run->token));
}

engine::Task<> GooglePlayLoginProvider::Logout() {
    co_return;
}

std::string EmailAndPasswordLoginProvider::ProviderId() const {
    return BackendAuth::PasswordProviderId;
}

engine::Task<Credential> EmailAndPasswordLoginProvider::Login(const IAuthenticationParameters& parameters) {
    // The pointer form of the cast gives null for another parameter type instead of throwing,
    // which leads to the error below.
    if (auto* email = dynamic_cast<const EmailAndPasswordAuthenticationParameters*>(&parameters)) {
        co_return std::make_shared<engine::backend::AuthCredential>(
            BackendAuth::EmailCredential(email->Email, email->Password));
    }
    engine::Log::Error(
        "[EmailAndPasswordLoginProvider] wrong authentication parameters! An instance of "
        "'EmailAndPasswordAuthenticationParameters' was expected");
    co_return nullptr;
}

engine::Task<> EmailAndPasswordLoginProvider::Logout() {
    co_return;
}

}  // namespace Voredude::Login
