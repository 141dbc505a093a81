/*
 * Keeps a record for each Start and changes its fields on later calls, without producing sound.
 * Ids count up from 1, which leaves 0 to mean no voice, and Clear does not restart them. Records
 * are never removed one by one, so Stop just sets a flag that Active filters on.
 */
#include "engine/audio/NullAudioBackend.h"

namespace engine {

int NullAudioBackend::Start(const VoiceRequest& request) {
    Record r;
    r.voice = nextVoice_++;
    r.clip = request.clip ? request.clip->name : std::string();
    r.group = request.group;
    r.pitch = request.pitch;
    r.loop = request.loop;
    r.gain = request.gain;
    played_.push_back(r);
    return r.voice;
}

// Returns null for an unknown id, which makes the calls below do nothing. The pointer is into
// played_, so it must not be held across a Start or Clear.
NullAudioBackend::Record* NullAudioBackend::FindMutable(int voice) {
    for (auto& r : played_) {
        if (r.voice == voice) return &r;
    }
    return nullptr;
}

const NullAudioBackend::Record* NullAudioBackend::Find(int voice) const {
    for (auto& r : played_) {
        if (r.voice == voice) return &r;
    }
    return nullptr;
}

void NullAudioBackend::SetGain(int voice, float gain) {
    if (auto* r = FindMutable(voice)) r->gain = gain;
}
void NullAudioBackend::Pause(int voice) {
    if (auto* r = FindMutable(voice)) r->paused = true;
}
void NullAudioBackend::Resume(int voice) {
    if (auto* r = FindMutable(voice)) r->paused = false;
}
void NullAudioBackend::Stop(int voice) {
    if (auto* r = FindMutable(voice)) r->stopped = true;
}

std::vector<NullAudioBackend::Record> NullAudioBackend::Active() const {
    std::vector<Record> out;
    for (auto& r : played_) {
        if (!r.stopped) out.push_back(r);
    }
    return out;
}

size_t NullAudioBackend::CountPlayed(const std::string& clipPrefix, const std::string& group) const {
    size_t n = 0;
    for (auto& r : played_) {
        // rfind from position 0 matches at the beginning alone: "step" counts "step_grass" but not
        // "footstep". Stopped voices count too, and an empty prefix matches every clip in the
        // group.
        if (r.clip.rfind(clipPrefix, 0) == 0 && r.group == group) ++n;
    }
    return n;
}

}  // namespace engine
