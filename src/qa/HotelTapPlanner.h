#pragma once
// What the test player does for the pet hotel on the map, read from the map as a player reads
// it: a client who waits at the desk with the bell over it is tapped to check its pet in, a
// guest whose stay is over (coins over it) is tapped to check it out, and a guest that asks for
// a treat (a bone over it) is tapped to give it one. When the guest or client is not on screen
// the camera is first brought to it, as a player's pan would; the tap then goes to the screen
// point where it stands, and the game decides what the tap hits. A client still walking to the
// desk is waited for (a while) before a level is begun. Nothing is done while a level runs or
// while the interface covers the point.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}
namespace Voredude::Idle::Hotel {
class IHotelService;
}

namespace Voredude::QA {

class HotelTapPlanner {
public:
    enum class Advice {
        None,  // nothing in the hotel needs a tap now
        Wait,  // the camera is on its way to the hotel
        Tap,   // tap the point
    };
    struct Answer {
        Advice advice = Advice::None;
        engine::Vector2 point{};
        std::string reason;
    };

    // Real seconds the camera is left to settle on the hotel before a tap (the shop's front
    // fades while the camera comes close).
    static constexpr double SecondsToSettle = 1.5;
    // Real seconds between two taps in the hotel.
    static constexpr double SecondsBetweenTaps = 1.0;
    // Seconds the player waits for a client walking to the desk before it turns to
    // other things (it comes back to the client once it stands there).
    static constexpr double SecondsToWaitForAClient = 30;
    // A stay that ends within this many seconds is waited for too (its guest's treats bring
    // the end sooner), at most SecondsToWaitForAStay from the last tap: a player who knows the
    // coins come soon checks the guest out before the next level.
    static constexpr double StaySecondsWorthWaitingFor = 25 * 60;
    static constexpr double SecondsToWaitForAStay = 30 * 60;
    // A target still waiting after this many taps (another guest in front takes them) is left
    // alone for a while, so the player gets on with the map.
    static constexpr int TapsBeforeGivingUp = 3;
    static constexpr double SecondsLeftAlone = 60;

    Answer Next(double now);
    // The player pressed the point of the last Tap answer.
    void Tapped(double now);

private:
    struct Target {
        engine::GameObject* object = nullptr;
        float lift = 0;
        std::string reason;
        // Not to be tapped yet: the player only waits for it.
        bool waitOnly = false;
        // Waited for as long as a stay, not as a client.
        bool stay = false;
    };
    std::optional<Target> FindTarget(double now) const;
    static std::optional<Target> StayEndingSoon(const Idle::Hotel::IHotelService& hotel);
    bool LeftAlone(const engine::GameObject& object, double now) const;

    double _settledAt = -1;
    double _nextTap = 0;
    double _waitingSince = -1;
    struct Tries {
        int taps = 0;
        double leftAloneUntil = 0;
    };
    // By the object's instance id.
    std::map<uint64_t, Tries> _tries;
    uint64_t _lastTarget = 0;
};

}  // namespace Voredude::QA
