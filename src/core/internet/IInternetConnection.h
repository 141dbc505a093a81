#pragma once
// Whether the internet can really be reached (not merely whether the device has a network),
// and notifications when that answer changes.
#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"

namespace ZizivodiVuruv::Internet {

class IInternetConnection {
public:
    virtual ~IInternetConnection() = default;
    // Raised when a probe finds the internet after the previous one did not, and the reverse.
    virtual engine::Signal<>& OnInternetConnected() = 0;
    virtual engine::Signal<>& OnInternetDisconnected() = 0;
    // No waiting: false when the device has no network, else the result of the last probe.
    virtual bool IsInternetAvailable() const = 0;
    // False at once when the device has no network; else probes now and answers its result.
    virtual engine::Task<bool> IsInternetCurrentlyAvailable() = 0;
};

}  // namespace ZizivodiVuruv::Internet
