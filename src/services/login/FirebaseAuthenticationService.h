#pragma once
// The sign-in service over the backend stand-in (engine::backend::BackendAuth). It follows the
// backend's current user through its state-change notice; it signs in with a provider's
// credential when there is no backend user, and links the credential to the current user
// otherwise. One login or unlink runs at a time: a second request is refused, not queued.
//
// Where it departs from the first design, and why:
// - a failed link signs the player out and in as the other account only when the backend says
//   the credential already belongs to another user, and only once a fresh credential is in
//   hand; any other failure (a network error, say) leaves the anonymous player signed in, so
//   the player's progress is never cut off from its backend user by a failed link;
// - nothing personal reaches the log: no user id, display name, e-mail or credential; errors
//   are logged by the backend's error names;
// - Setup says so (once) when the backend has had no user for SetupWarningSeconds, since the
//   wait has no end of its own.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Signal.h"
#include "services/login/IAuthenticationService.h"

namespace Voredude::Login {

class FirebaseAuthenticationService final : public IAuthenticationService {
public:
    static constexpr const char* LogPrefix = "[FirebaseAuthenticationService]";
    static constexpr double SetupWarningSeconds = 30;

    UserInfo LoggedUser() const override { return _currentUser; }
    bool IsLoggedIn() const override { return _currentUser.IsValid(); }
    bool IsProcessing() const override { return _processing; }
    bool IsAnonymous() const override {
        return _currentUser.FirebaseUser && _currentUser.FirebaseUser->isAnonymous;
    }
    engine::Task<> Setup(std::vector<std::shared_ptr<ILoginProvider>> providers) override;
    void Dispose() override;
    void Logout() override;

    ~FirebaseAuthenticationService() override;

protected:
    const std::vector<std::shared_ptr<ILoginProvider>>& Providers() const override { return _providers; }
    engine::Task<bool> LoginWith(ILoginProvider* provider,
                                 const IAuthenticationParameters& parameters) override;
    engine::Task<> UnlinkWith(ILoginProvider* provider) override;
    bool IsLinked(ILoginProvider* provider) const override;

private:
    void OnStateChanged();
    engine::Task<bool> FinishLogin(ILoginProvider& provider, const IAuthenticationParameters& parameters,
                                   Credential credential);
    engine::Task<bool> SignIn(Credential credential);
    engine::Task<bool> LinkAccount(ILoginProvider& provider, const IAuthenticationParameters& parameters,
                                   Credential credential);
    engine::Task<bool> HandleLinkingError(Credential credential);
    engine::Task<> UnlinkAccount(std::string providerId);

    UserInfo _currentUser;
    bool _firebaseAuth = false;  // set up and listening
    std::vector<std::shared_ptr<ILoginProvider>> _providers;
    bool _processing = false;  // a login or unlink runs
    engine::ScopedConnection _stateChanged;
    engine::ScopedConnection _dispatch;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Voredude::Login
