#pragma once
// The silent device: every voice is recorded (clip, group, pitch, loop, gain) so headless tests
// can check what played where, and the live voices can be inspected with their state.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public IAudioBackend {
public:
    struct Record {
        int voice = 0;
        std::string clip;
        std::string group;
        float pitch = 1.0f;
        bool loop = false;
        float gain = 1.0f;
        bool paused = false;
        bool stopped = false;
    };

    bool IsNull() const override { return true; }
    int Start(const VoiceRequest& request) override;
    void SetGain(int voice, float gain) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;

    // Every voice ever started, in order (stopped ones keep their last state).
    const std::vector<Record>& Played() const { return played_; }
    // Voices not stopped yet.
    std::vector<Record> Active() const;
    const Record* Find(int voice) const;
    size_t CountPlayed(const std::string& clipPrefix, const std::string& group) const;
    void Clear() { played_.clear(); }

private:
    Record* FindMutable(int voice);
    std::vector<Record> played_;
    int nextVoice_ = 1;
};

}  // namespace engine
