#pragma once
// What the test player does for the pet hotel of the shop on the map, read from the hotel
// service: check out a guest whose stay is over, check in the client waiting at the desk when a
// slot is free, give a guest the treat it asks for. The point is the guest's or client's screen
// point; when it is off the screen or under the map's interface, the map is dragged first so
// that it comes towards the middle (as a player pans), and zoomed in on with the mouse wheel
// while the map is seen from far out; the tap follows once it is clear and close.
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace Voredude::QA {

class HotelTapPlanner {
public:
    struct Gesture {
        enum class Kind { Tap, Drag, Zoom };
        Kind kind = Kind::Tap;
        // The tap's point, the drag's start or the zoom's centre; a drag moves the pointer by
        // `drag`.
        engine::Vector2 point;
        engine::Vector2 drag;
        std::string reason;
    };
    // The hotel's next gesture, or none when nothing in it waits for the player (or the map is
    // not where a player taps the hotel: a level runs, the camera is moving).
    std::optional<Gesture> Next() const;
    // Whether a client is on its way to the desk with a slot free for it: a player waits for it
    // rather than start the next level.
    bool ClientComing() const;
    // Game seconds until the first running stay of the hotel is over (0 once one is), or none
    // without a stay: a stay about to end is waited for too.
    std::optional<double> SecondsToTheNextCheckOut() const;
};

}  // namespace Voredude::QA
