#pragma once
// The game's audio service contract: the library's operations plus a volume-change event for
// the settings switches, whether effects are on, and the current snapshot of its stack.
#include <functional>
#include <string>

#include "engine/core/Signal.h"
#include "ui/framework/audio/IAudioService.h"

namespace Voredude::Audio {

// (group id, volume)
using SoundGroupVolumeChangedHandler = std::function<void(const std::string&, float)>;

class IPetShopAudioService : public ZizivodiVuruv::IAudioService {
public:
    // Raised after every UpdateSoundGroupVolume made through this service.
    virtual engine::Signal<const std::string&, float>& OnSoundGroupVolumeChanged() = 0;
    // The volume of "EffectsMaster" is above 0.
    virtual bool EffectsEnabled() const = 0;
    // The newest entry of the snapshot stack, or the default snapshot when it is empty.
    virtual std::string CurrentSnapshot() const = 0;
};

}  // namespace Voredude::Audio
