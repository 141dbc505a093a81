#pragma once
// How the station views start their sounds through the game audio service. A kept sound holds
// the one player of a sound that may run for a while (surgery, bath, dryer, a work loop): it is
// never started twice, also while its start is still under way, and it can be stopped. A pooled
// player that went on to play another sound no longer counts as this one's. Closing a kept
// sound (its view is gone) stops it at once, and a start that arrives later is stopped as soon
// as it arrives. Without an audio service nothing plays.
#include <functional>
#include <memory>
#include <string>

#include "ui/framework/audio/SoundPlayerProperties.h"

namespace ZizivodiVuruv {
class SoundPlayer;
}

namespace Voredude::Gameplay::Workstations::View {

// Whether the views of one object are still there: one-shot starts check it when they arrive.
using ViewLife = std::shared_ptr<bool>;

// Plays a sound once; a failure is logged. `then` gets the player when it is returned while
// the view lives (a player arriving after the view is gone is stopped instead).
void PlayStationSound(const ViewLife& life, std::string name, ZizivodiVuruv::SoundPlayerProperties properties,
                      std::string group, std::function<void(ZizivodiVuruv::SoundPlayer*)> then = {});

class KeptSound {
public:
    KeptSound(std::string name, ZizivodiVuruv::SoundPlayerProperties properties, std::string group);
    ~KeptSound();
    KeptSound(const KeptSound&) = delete;
    KeptSound& operator=(const KeptSound&) = delete;

    // Starts the sound unless it runs (or is being started).
    void Play();
    // Stops a running sound (and one still being started); otherwise nothing.
    void Stop();
    // The view is gone: stops now, and every later call does nothing.
    void Close();
    bool IsPlaying() const;
    // The running player, or none.
    ZizivodiVuruv::SoundPlayer* Player() const;
    const std::string& Name() const;
    void SetVolume(float volume);

    struct State;

private:
    std::shared_ptr<State> _state;
};

}  // namespace Voredude::Gameplay::Workstations::View
