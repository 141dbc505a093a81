#include "engine/sdk/StoreSignIn.h"

namespace engine::sdk {

StoreSignIn& StoreSignIn::Instance() {
    static StoreSignIn instance;
    return instance;
}

Task<SignInStatus> StoreSignIn::Authenticate() {
    authenticated_ = status_ == SignInStatus::Success;
    playerId_ = authenticated_ ? "local-player" : "";
    return FromResult(status_);
}

Task<std::optional<std::string>> StoreSignIn::RequestServerSideAccess(bool) {
    ++accessRequests_;
    return FromResult(authenticated_ ? std::optional<std::string>(authCode_) : std::nullopt);
}

void StoreSignIn::Reset() {
    status_ = SignInStatus::Success;
    authenticated_ = false;
    playerId_.clear();
    authCode_ = "local-auth-code";
    accessRequests_ = 0;
}

}  // namespace engine::sdk
