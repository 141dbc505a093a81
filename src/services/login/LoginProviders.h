#pragma once
// The two login providers and their parameters:
// - GooglePlayLoginProvider: the store's game-services account (no parameters); the only one
//   start-up hands to the sign-in service. It tries the silent sign-in first and shows the
//   interactive one only when that fails, then trades a fresh server auth code for a backend
//   credential. A platform that never calls back does not hold the sign-in forever: after
//   TimeoutSeconds of real time the login gives none (and the sign-in service is free again).
// - EmailAndPasswordLoginProvider with EmailAndPasswordAuthenticationParameters: an e-mail
//   account; nothing in the game creates it. The password is never logged or kept.
// - NullAuthenticationParameters::SharedInstance(): the parameters of providers that need none.
#include <memory>
#include <string>

#include "services/login/IAuthenticationService.h"

namespace Voredude::Login {

class NullAuthenticationParameters final : public IAuthenticationParameters {
public:
    static const NullAuthenticationParameters& SharedInstance();
};

class EmailAndPasswordAuthenticationParameters final : public IAuthenticationParameters {
public:
    std::string Email;
    std::string Password;
};

class GooglePlayLoginProvider final : public ILoginProvider {
public:
    static constexpr double TimeoutSeconds = 120;

    std::string ProviderId() const override;
    engine::Task<Credential> Login(const IAuthenticationParameters& parameters) override;
    engine::Task<> Logout() override;
};

class EmailAndPasswordLoginProvider final : public ILoginProvider {
public:
    std::string ProviderId() const override;
    engine::Task<Credential> Login(const IAuthenticationParameters& parameters) override;
    engine::Task<> Logout() override;
};

}  // namespace Voredude::Login
