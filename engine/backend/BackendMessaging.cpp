/*
 * Keeps one registration flag and two process-wide signals, and hands each delivered token or
 * sender straight to its signal's handlers; the flag is only stored and does not hold back a
 * delivery.
 */
#include "engine/backend/BackendMessaging.h"

namespace engine::backend {

namespace {
bool g_tokenRegistration = false;
}

void BackendMessaging::SetTokenRegistrationOnInitEnabled(bool enabled) {
    g_tokenRegistration = enabled;
}

bool BackendMessaging::TokenRegistrationOnInitEnabled() {
    return g_tokenRegistration;
}

Signal<const std::string&>& BackendMessaging::TokenReceived() {
    // Made on first use, so handlers can subscribe even during static initialisation.
    static Signal<const std::string&> signal;
    return signal;
}

Signal<const std::string&>& BackendMessaging::MessageReceived() {
    static Signal<const std::string&> signal;
    return signal;
}

void BackendMessaging::DeliverToken(const std::string& token) {
    TokenReceived().Emit(token);
}

void BackendMessaging::DeliverMessage(const std::string& from) {
    MessageReceived().Emit(from);
}

void BackendMessaging::Reset() {
    g_tokenRegistration = false;
}

}  // namespace engine::backend
