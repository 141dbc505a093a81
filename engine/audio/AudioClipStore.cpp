/*
 * Hands out shared clips by address and counts the loads made on each. A clip moves between two
 * maps: Load enters it in loaded_ with a count of one, and the last Release either drops it or,
 * when its address has a recipe, parks it in kept_ for a later Load to take back. keptBytes_ must
 * follow each change to kept_, because the size limit is checked against that sum. LoadWavFile
 * does the decoding for addresses without a recipe.
 */
#include "engine/audio/AudioClipStore.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/core/Folders.h"

namespace engine {

AudioClipStore& AudioClipStore::Default() {
    static AudioClipStore store;
    return store;
}

// Discards the kept clip made from the previous recipe, since Load looks in kept_ before recipes_
// and would return the old sound. A clip still in loaded_ is left alone and goes on being shared
// until its last Release.
void AudioClipStore::RegisterRecipe(const std::string& address, SynthRecipe recipe) {
    recipes_[address] = std::move(recipe);
    if (auto it = kept_.find(address); it != kept_.end()) {
        keptBytes_ -= it->second->SampleCount() * sizeof(int16_t);
        kept_.erase(it);
    }
}

std::shared_ptr<const AudioClip> AudioClipStore::Load(const std::string& address) {
    auto it = loaded_.find(address);
    if (it != loaded_.end()) {
        ++it->second.references;
        return it->second.clip;
    }
    std::shared_ptr<const AudioClip> clip;
    if (auto kept = kept_.find(address); kept != kept_.end()) {
        clip = std::move(kept->second);
        keptBytes_ -= clip->SampleCount() * sizeof(int16_t);
        kept_.erase(kept);
    } else if (auto r = recipes_.find(address); r != recipes_.end()) {
        clip = std::make_shared<const AudioClip>(AudioClip::Deferred(address, r->second));
    } else {
        auto path = SafeJoin(Folders::StreamingAssetsPath(), address + ".wav");
        if (!path) throw AudioClipLoadError("invalid clip address '" + address + "'");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*path, ec)) {
            throw AudioClipLoadError("no clip at address '" + address + "'");
        }
        clip = std::make_shared<const AudioClip>(LoadWavFile(path->string(), address));
    }
    loaded_[address] = Entry{clip, 1};
    return clip;
}

void AudioClipStore::Release(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip) return;
    auto it = loaded_.find(clip->name);
    // Comparing the pointer as well as the name stops a different clip of the same name from using
    // up a reference.
    if (it == loaded_.end() || it->second.clip != clip) return;
    if (--it->second.references > 0) return;
    const size_t bytes = clip->SampleCount() * sizeof(int16_t);
    if (recipes_.count(clip->name) && bytes <= kKeptSynthesisedBytes) {
        // When the limit would be passed, everything kept is dropped rather than the oldest. With
        // 6 MiB kept, releasing a 3 MiB clip empties the map and leaves 3 MiB.
        if (keptBytes_ + bytes > kKeptSynthesisedBytes) {
            kept_.clear();
            keptBytes_ = 0;
        }
        kept_[clip->name] = it->second.clip;
        keptBytes_ += bytes;
    }
    loaded_.erase(it);
}

int AudioClipStore::ReferenceCount(const std::string& address) const {
    auto it = loaded_.find(address);
    return it == loaded_.end() ? 0 : it->second.references;
}

AudioClip LoadWavFile(const std::string& path, const std::string& name) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
        throw AudioClipLoadError("cannot read '" + path + "': " + SDL_GetError());
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, spec.freq) < 0) {
        SDL_FreeWAV(buffer);
        throw AudioClipLoadError("cannot convert '" + path + "': " + SDL_GetError());
    }
    // SDL converts in place, so the buffer must hold the input size times len_mult. For example,
    // 1000 bytes of 8-bit mono grow to 2000 bytes, which is 1000 samples.
    std::vector<Uint8> data(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::copy(buffer, buffer + length, data.begin());
    SDL_FreeWAV(buffer);
    cvt.buf = data.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        throw AudioClipLoadError("cannot convert '" + path + "': " + SDL_GetError());
    }
    // len_cvt is filled in by SDL_ConvertAudio, so without a conversion the loaded length is the
    // valid size.
    size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    std::vector<int16_t> samples(bytes / sizeof(int16_t));
    std::memcpy(samples.data(), data.data(), samples.size() * sizeof(int16_t));
    return AudioClip(name, spec.freq, std::move(samples));
}

}  // namespace engine
