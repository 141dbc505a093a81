/*
 * Keeps one process-wide atomic flag, true at the start, and a scope object that changes it and
 * puts the old value back.
 */
#include "engine/net/Network.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<bool> g_reachable{true};
}

bool Network::IsReachable() {
    return g_reachable.load();
}
void Network::SetReachable(bool reachable) {
    g_reachable.store(reachable);
}

ScopedNetworkReachability::ScopedNetworkReachability(bool reachable) : previous_(Network::IsReachable()) {
    Network::SetReachable(reachable);
}
// Nested scopes must end in reverse order for the outermost value to return.
ScopedNetworkReachability::~ScopedNetworkReachability() {
    Network::SetReachable(previous_);
}

}  // namespace engine
