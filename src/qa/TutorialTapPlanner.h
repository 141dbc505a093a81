#pragma once
// What the test player does while a dialogue is on screen, read from the dialogue's scene as a
// player reads the screen: a balloon is tapped to continue, a highlighted station, pet or
// control is tapped where its frame lies (the game decides what that tap does), a skippable
// highlight is dismissed on its balloon. A step that waits with the level's taps held tells
// the player to wait; one that lets the level play tells it to play on. In the idle mode the
// player only leaves the dialogue: it lets the first balloon stand for a while, then presses
// the dialogue's own skip button; a dialogue without one (a rescue cutscene) it follows as in
// play. A naming step is answered as a person would: a tap on the field, then (once the test
// player has typed its name into the focused field) Done.
#include <map>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace Voredude::QA {

class TutorialTapPlanner {
public:
    enum class Advice {
        None,    // no dialogue: the level is played as usual
        PlayOn,  // a step waits and lets the level play
        Wait,    // a step holds the level's taps, or is not ready for a tap yet
        Tap,     // tap the point
    };
    struct Answer {
        Advice advice = Advice::None;
        engine::Vector2 point{};
        std::string reason;
    };

    // How long the idle player lets a dialogue stand before it skips it (real seconds).
    static constexpr double IdleSecondsBeforeSkip = 6;

    Answer Next(double now, bool idle);

private:
    // When each step view was first seen and last tapped (compared by address only).
    std::map<const void*, double> _firstSeen;
    std::map<const void*, double> _lastTapped;
    std::optional<double> _dialogueSeen;
};

}  // namespace Voredude::QA
