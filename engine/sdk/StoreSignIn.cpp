/*
 * Plays the sign-in service from a few flags held in one singleton. Each call counts itself,
 * settles the sign-in state at once and hands its answer to Later, which delivers it a frame
 * afterwards. IsAuthenticated can therefore be true before the callback has run.
 */
#include "engine/sdk/StoreSignIn.h"

#include "engine/core/Task.h"

namespace engine::sdk {

const char* SignInStatusName(SignInStatus status) {
    switch (status) {
        case SignInStatus::Success:
            return "Success";
        case SignInStatus::Canceled:
            return "Canceled";
        case SignInStatus::InternalError:
            return "InternalError";
        case SignInStatus::NetworkError:
            return "NetworkError";
    }
    return "Unknown";
}

StoreSignIn& StoreSignIn::Instance() {
    static StoreSignIn instance;
    return instance;
}

template <typename Callback, typename Value>
void StoreSignIn::Later(Callback callback, Value value) {
    // An empty std::function would throw when called, so such a call changes state and counters
    // but schedules nothing.
    if (never_ || !callback) return;
    CancellationScope scope(life_.Token());
    auto call = [callback = std::move(callback), value = std::move(value)]() -> Task<> {
        co_await NextFrame();
        callback(value);
    };
    RunHeld(std::move(call)).Forget();
}

void StoreSignIn::Authenticate(StatusCallback callback) {
    ++silent_;
    if (signedInOnDevice_) authenticated_ = true;
    Later(std::move(callback), signedInOnDevice_ ? SignInStatus::Success : SignInStatus::InternalError);
}

void StoreSignIn::ManuallyAuthenticate(StatusCallback callback) {
    ++interactive_;
    // Leaves before the state changes, so an unanswered prompt signs nobody in; a silent sign-in
    // above still does when callbacks are off.
    if (never_) return;
    if (status_ == SignInStatus::Success) {
        authenticated_ = true;
        signedInOnDevice_ = true;
    }
    Later(std::move(callback), status_);
}

void StoreSignIn::RequestServerSideAccess(bool, CodeCallback callback) {
    ++accessRequests_;
    std::string code;
    // The number counts calls, including those answered with an empty code: one call before
    // sign-in makes the first real code "local-player:2".
    if (authenticated_ && !emptyCode_) code = playerId_ + ":" + std::to_string(accessRequests_);
    Later(std::move(callback), std::move(code));
}

void StoreSignIn::Reset() {
    life_.Cancel();
    life_ = CancellationTokenSource();
    signedInOnDevice_ = false;
    authenticated_ = false;
    status_ = SignInStatus::Success;
    playerId_ = "local-player";
    emptyCode_ = false;
    never_ = false;
    silent_ = 0;
    interactive_ = 0;
    accessRequests_ = 0;
}

}  // namespace engine::sdk
