/*
 * Plays clips through SDL_mixer, one channel and one converted buffer per voice. Start converts
 * the samples to the device's format, plays them and files the voice under a new id, which the
 * other calls use to find its channel; unknown ids are ignored. SDL_mixer reads straight from the
 * voice's buffer, so a channel must be halted before its buffer goes away. Voices that end by
 * themselves stay in voices_ until they are stopped or their channel is reused.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace engine {

SdlMixerBackend::SdlMixerBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw std::runtime_error(std::string("SDL audio: ") + SDL_GetError());
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // The message is copied before the shutdown call, which could change SDL's error text.
        std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("SDL_mixer: " + reason);
    }
    int freq = 0, chans = 0;
    Uint16 format = 0;
    // The device may open with other settings than those requested, so Start converts to what is
    // reported here.
    Mix_QuerySpec(&freq, &format, &chans);
    deviceRate_ = freq;
    deviceFormat_ = format;
    deviceChannels_ = chans;
    channels_ = Mix_AllocateChannels(64);
}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    for (auto& [id, v] : voices_) Free(v);
    voices_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Halts before freeing, since the channel may still be reading the chunk. Resetting the fields
// makes a second call harmless.
void SdlMixerBackend::Free(Voice& v) {
    if (v.channel >= 0) Mix_HaltChannel(v.channel);
    if (v.chunk) Mix_FreeChunk(v.chunk);
    v.chunk = nullptr;
    v.channel = -1;
}

int SdlMixerBackend::Start(const VoiceRequest& request) {
    if (!request.clip || request.clip->SampleCount() == 0) return 0;
    const AudioClip& clip = *request.clip;
    const std::vector<int16_t>& samples = clip.Samples();
    float pitch = std::clamp(request.pitch, 0.1f, 4.0f);
    // Pitch is applied by declaring a false source rate. A 22050 Hz clip at pitch 2 is passed off
    // as 44100 Hz, so it plays in half the time and an octave higher.
    int sourceRate = std::max(1000, static_cast<int>(std::lround(clip.sampleRate * pitch)));

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, sourceRate, deviceFormat_,
                          static_cast<Uint8>(deviceChannels_), deviceRate_) < 0) {
        return 0;
    }
    Voice v;
    size_t bytes = samples.size() * sizeof(int16_t);
    v.buffer.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(v.buffer.data(), samples.data(), bytes);
    cvt.buf = v.buffer.data();
    cvt.len = static_cast<int>(bytes);
    size_t converted = bytes;
    if (cvt.needed) {
        if (SDL_ConvertAudio(&cvt) < 0) return 0;
        converted = static_cast<size_t>(cvt.len_cvt);
    }
    // The chunk points into v.buffer without copying it, so that storage has to outlive playback.
    // This is why the voice is moved into voices_ and not copied.
    v.chunk = Mix_QuickLoad_RAW(v.buffer.data(), static_cast<Uint32>(converted));
    if (!v.chunk) return 0;

    int channel = Mix_PlayChannel(-1, v.chunk, request.loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: grow and try once more.
        channels_ = Mix_AllocateChannels(channels_ * 2);
        channel = Mix_PlayChannel(-1, v.chunk, request.loop ? -1 : 0);
    }
    if (channel < 0) {
        Mix_FreeChunk(v.chunk);
        return 0;
    }
    // A channel handed out again means its earlier voice ended by itself.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.channel == channel) {
            if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    v.channel = channel;
    // A channel keeps the volume of its previous voice, so it is set on each start. Gain 0.5
    // becomes 64 of 128.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(request.gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    int id = nextVoice_++;
    voices_.emplace(id, std::move(v));
    return id;
}

void SdlMixerBackend::SetGain(int voice, float gain) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.channel < 0) return;
    Mix_Volume(it->second.channel,
               static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlMixerBackend::Pause(int voice) {
    auto it = voices_.find(voice);
    if (it != voices_.end() && it->second.channel >= 0) Mix_Pause(it->second.channel);
}

void SdlMixerBackend::Resume(int voice) {
    auto it = voices_.find(voice);
    if (it != voices_.end() && it->second.channel >= 0) Mix_Resume(it->second.channel);
}

void SdlMixerBackend::Stop(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Free(it->second);
    voices_.erase(it);
}

}  // namespace engine
