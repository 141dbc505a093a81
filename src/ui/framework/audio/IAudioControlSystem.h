#pragma once
// The music switch the advertisement layer uses around an ad: before the ad it remembers
// IsMusicEnabled and calls TurnMusicOff; afterwards it calls TurnMusicOn when music was on and
// TurnMusicOff otherwise.
// (This header stands in for the advertisement layer's own until that layer lands.)
namespace Voredude::Audio {

class IAudioControlSystem {
public:
    virtual ~IAudioControlSystem() = default;
    virtual void TurnMusicOn() = 0;
    virtual void TurnMusicOff() = 0;
    virtual bool IsMusicEnabled() = 0;
};

}  // namespace Voredude::Audio
