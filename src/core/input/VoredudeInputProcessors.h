#pragma once
// Registers the game's own input processors. Runs once when the application loads, before the
// first scene, so that the processor names in the action description resolve.
namespace Voredude::Input {

class VoredudeInputProcessors {
public:
    // "OneMinus" -> OneMinusProcessor. Calling it again is harmless.
    static void RegisterCustomProcessors();
};

}  // namespace Voredude::Input
