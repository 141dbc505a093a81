#pragma once
// Stand-in for the store's player sign-in. Authenticate answers at once with the configured
// status (Success by default); once signed in, RequestServerSideAccess yields the fake auth
// code ("local-auth-code" unless a test sets another), and none when not signed in.
#include <optional>
#include <string>

#include "engine/core/Task.h"

namespace engine::sdk {

enum class SignInStatus { Success, Canceled, InternalError };

class StoreSignIn {
public:
    static StoreSignIn& Instance();

    Task<SignInStatus> Authenticate();
    bool IsAuthenticated() const { return authenticated_; }
    const std::string& PlayerId() const { return playerId_; }
    Task<std::optional<std::string>> RequestServerSideAccess(bool forceRefreshToken = false);
    int ServerSideAccessRequestCount() const { return accessRequests_; }

    // Test controls.
    void SetSignInStatus(SignInStatus status) { status_ = status; }
    void SetAuthCode(std::string code) { authCode_ = std::move(code); }
    void Reset();

private:
    StoreSignIn() = default;
    SignInStatus status_ = SignInStatus::Success;
    bool authenticated_ = false;
    std::string playerId_;
    std::string authCode_ = "local-auth-code";
    int accessRequests_ = 0;
};

}  // namespace engine::sdk
