#pragma once
// The real device over SDL2_mixer. SDL_mixer plays chunks on channels at the device rate and
// has no pitch control, so each voice gets its own chunk, resampled at start: a clip played at
// pitch p is converted as if recorded at p times its rate, which plays it p times faster and
// higher. Gain maps to the channel volume (0..128).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend : public IAudioBackend {
public:
    // Opens the audio device; throws std::runtime_error with SDL's reason on failure.
    SdlMixerBackend();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    bool IsNull() const override { return false; }
    int Start(const VoiceRequest& request) override;
    void SetGain(int voice, float gain) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;

private:
    struct Voice {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        std::vector<unsigned char> buffer;
    };
    void Free(Voice& v);
    std::map<int, Voice> voices_;
    int nextVoice_ = 1;
    int channels_ = 0;
    int deviceRate_ = 0;
    unsigned short deviceFormat_ = 0;
    int deviceChannels_ = 0;
};

}  // namespace engine
