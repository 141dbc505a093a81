#pragma once
// The sound device seen by audio sources: voices started from a clip, with a gain, paused,
// resumed and stopped. Two implementations: SdlMixerBackend (the real device) and
// NullAudioBackend (plays nothing and records what was asked, for headless runs and tests).
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

struct VoiceRequest {
    std::shared_ptr<const AudioClip> clip;
    std::string group;  // output mixer group name ("" when unrouted)
    float pitch = 1.0f;
    bool loop = false;
    float gain = 1.0f;  // source volume times the group's effective gain
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual bool IsNull() const = 0;
    // A voice id above 0, or 0 when the device could not start it.
    virtual int Start(const VoiceRequest& request) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void Stop(int voice) = 0;
};

}  // namespace engine
