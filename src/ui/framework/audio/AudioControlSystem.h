#pragma once
// The music switch handed to the advertisement layer. Each call looks the game audio service
// up afresh.
//
// TurnMusicOff pauses every player of "Music", "MusicMaster", "Effects" and "Gameplay" (the
// ambience keeps playing) and remembers exactly the players it paused. TurnMusicOn resumes
// those players and every player of the five groups, "Ambiance" included.
// The layer ends an ad with TurnMusicOff when music was off before it; a second TurnMusicOff
// while players are still held for the ad is that end: it resumes the held players (music
// stays silent by its zero volume), so effects come back and no paused player is stranded
// outside the pool.
#include <cstdint>
#include <utility>
#include <vector>

#include "ui/framework/audio/IAudioControlSystem.h"

namespace ZizivodiVuruv {
class SoundPlayer;
}

namespace Voredude::Audio {

class AudioControlSystem : public IAudioControlSystem {
public:
    void TurnMusicOn() override;
    void TurnMusicOff() override;
    bool IsMusicEnabled() override;

    // Whether players are held paused for an ad.
    bool IsHoldingPlayers() const { return holding_; }

private:
    void ResumeHeld();
    // (player, its play id when paused): a player that was stopped and reused meanwhile is
    // not touched.
    std::vector<std::pair<ZizivodiVuruv::SoundPlayer*, uint64_t>> held_;
    bool holding_ = false;
};

}  // namespace Voredude::Audio
