#pragma once
// The options of one play. Callers often keep one object and change it before each play; the
// player copies what it receives, so a later change never alters a play already started.
#include "engine/core/Math.h"

namespace ZizivodiVuruv {

struct SoundPlayerProperties {
    // The clip repeats until the player is stopped.
    bool Loop = false;
    // (minimum, maximum): the pitch is drawn uniformly from this range, both ends included,
    // each time a clip starts.
    engine::Vector2 PitchRange{1.0f, 1.0f};
    // false: a request for a sound that already plays in the group returns the playing player.
    bool Additively = true;
};

}  // namespace ZizivodiVuruv
