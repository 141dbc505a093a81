#pragma once
// Local stand-in for the mobile backend's push messaging: the switch for token registration
// at start, and the two notifications (a registration token arrived, a message arrived).
// Nothing ever arrives by itself; tests deliver them. Main thread only.
#include <string>

#include "engine/core/Signal.h"

namespace engine::backend {

class BackendMessaging {
public:
    static void SetTokenRegistrationOnInitEnabled(bool enabled);
    static bool TokenRegistrationOnInitEnabled();
    // The token's value, and the sender of a message.
    static Signal<const std::string&>& TokenReceived();
    static Signal<const std::string&>& MessageReceived();

    // Tests.
    static void DeliverToken(const std::string& token);
    static void DeliverMessage(const std::string& from);
    // Registration off; the handlers stay (they are subscribed once per process).
    static void Reset();
};

}  // namespace engine::backend
