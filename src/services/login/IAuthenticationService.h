#pragma once
// The player's account in the mobile backend: the current user, sign-in with a credential a
// login provider produces, linking that credential to the anonymous user the game starts with,
// unlinking it, and whether the user is linked to a provider. Callers await the operations and
// then read the properties; the service raises no events of its own.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/BackendAuth.h"
#include "engine/core/Task.h"

namespace Voredude::Login {

// The backend's user, or none. Copied by value.
struct UserInfo {
    std::optional<engine::backend::BackendUser> FirebaseUser;

    std::string Id() const { return FirebaseUser ? FirebaseUser->userId : "INVALID"; }
    std::string DisplayName() const { return FirebaseUser ? FirebaseUser->displayName : ""; }
    bool IsValid() const { return FirebaseUser.has_value(); }
};

// Marker of the parameters a provider accepts.
class IAuthenticationParameters {
public:
    virtual ~IAuthenticationParameters() = default;
};

using Credential = std::shared_ptr<engine::backend::AuthCredential>;

class ILoginProvider {
public:
    virtual ~ILoginProvider() = default;
    // The backend's identifier of this kind of account.
    virtual std::string ProviderId() const = 0;
    // A backend credential, or none when the player was not authenticated.
    virtual engine::Task<Credential> Login(const IAuthenticationParameters& parameters) = 0;
    virtual engine::Task<> Logout() = 0;
};

class IAuthenticationService {
public:
    virtual ~IAuthenticationService() = default;

    virtual UserInfo LoggedUser() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual bool IsProcessing() const = 0;
    virtual bool IsAnonymous() const = 0;
    virtual engine::Task<> Setup(std::vector<std::shared_ptr<ILoginProvider>> providers) = 0;
    virtual void Dispose() = 0;
    virtual void Logout() = 0;

    // True when the player ended signed in or linked with the provider of kind T. The provider
    // of kind T is the first of the providers given to Setup that is a T.
    template <typename T>
    engine::Task<bool> Login(const IAuthenticationParameters& parameters);
    template <typename T>
    engine::Task<> Unlink();
    template <typename T>
    bool IsProviderLinked() const {
        return IsLinked(ProviderOf<T>());
    }

protected:
    virtual const std::vector<std::shared_ptr<ILoginProvider>>& Providers() const = 0;
    virtual engine::Task<bool> LoginWith(ILoginProvider* provider,
                                         const IAuthenticationParameters& parameters) = 0;
    virtual engine::Task<> UnlinkWith(ILoginProvider* provider) = 0;
    virtual bool IsLinked(ILoginProvider* provider) const = 0;

    template <typename T>
    ILoginProvider* ProviderOf() const {
        for (const auto& p : Providers())
            if (dynamic_cast<T*>(p.get())) return p.get();
        return nullptr;
    }
};

template <typename T>
engine::Task<bool> IAuthenticationService::Login(const IAuthenticationParameters& parameters) {
    return LoginWith(ProviderOf<T>(), parameters);
}

template <typename T>
engine::Task<> IAuthenticationService::Unlink() {
    return UnlinkWith(ProviderOf<T>());
}

}  // namespace Voredude::Login
