#pragma once
// Stand-in for the store's game-services sign-in. A silent sign-in succeeds when the player is
// already signed in on the device (SetSignedInOnDevice, off by default); an interactive one
// answers with the status a test chose (Success by default), which signs the player in. Once
// signed in, RequestServerSideAccess hands out a server auth code "<player id>:<n>" (a fresh
// one each call); not signed in it hands out an empty code. Callbacks run on the main loop on
// the next frame, or never when a test says so (SetCallbacksNever), as a platform that never
// calls back. Nothing leaves the machine.
#include <functional>
#include <string>

#include "engine/core/Cancellation.h"

namespace engine::sdk {

enum class SignInStatus { Success, Canceled, InternalError, NetworkError };
const char* SignInStatusName(SignInStatus status);

class StoreSignIn {
public:
    using StatusCallback = std::function<void(SignInStatus)>;
    using CodeCallback = std::function<void(const std::string&)>;

    static StoreSignIn& Instance();

    void Authenticate(StatusCallback callback);          // silent
    void ManuallyAuthenticate(StatusCallback callback);  // interactive: the player is asked
    void RequestServerSideAccess(bool forceRefreshToken, CodeCallback callback);
    bool IsAuthenticated() const { return authenticated_; }
    const std::string& PlayerId() const { return playerId_; }

    int SilentCount() const { return silent_; }
    int InteractiveCount() const { return interactive_; }
    int ServerSideAccessRequestCount() const { return accessRequests_; }

    // Test controls.
    void SetSignedInOnDevice(bool signedIn) { signedInOnDevice_ = signedIn; }
    void SetSignInStatus(SignInStatus status) { status_ = status; }
    void SetPlayerId(std::string id) { playerId_ = std::move(id); }
    void SetEmptyAuthCode(bool empty) { emptyCode_ = empty; }
    void SetCallbacksNever(bool never) { never_ = never; }
    // Forgets everything; callbacks still waiting are dropped.
    void Reset();

private:
    StoreSignIn() = default;
    template <typename Callback, typename Value>
    void Later(Callback callback, Value value);

    bool signedInOnDevice_ = false;
    bool authenticated_ = false;
    SignInStatus status_ = SignInStatus::Success;
    std::string playerId_ = "local-player";
    bool emptyCode_ = false;
    bool never_ = false;
    int silent_ = 0;
    int interactive_ = 0;
    int accessRequests_ = 0;
    CancellationTokenSource life_;
};

}  // namespace engine::sdk
