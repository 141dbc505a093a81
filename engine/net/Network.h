#pragma once
// Whether the device reports any network at all (Wi-Fi, mobile data, cable). The desktop has
// no such report, so this is a switch: reachable unless something (a test, a tool) says not.
// Reaching the internet is a different question; see the game's connectivity monitor.
namespace engine {

class Network {
public:
    static bool IsReachable();
    static void SetReachable(bool reachable);
};

// Sets reachability for the lifetime of the scope and then restores the previous value.
class ScopedNetworkReachability {
public:
    explicit ScopedNetworkReachability(bool reachable);
    ~ScopedNetworkReachability();
    ScopedNetworkReachability(const ScopedNetworkReachability&) = delete;
    ScopedNetworkReachability& operator=(const ScopedNetworkReachability&) = delete;

private:
    bool previous_;
};

}  // namespace engine
