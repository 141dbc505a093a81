/*
 * Holds the one backend that all sound calls go through, in a function-local static reached by
 * Slot. Open and Close both end in Install, which turns null into a NullAudioBackend, so Backend
 * can return a reference. That reference lasts until the next Install, which destroys the backend
 * it replaces.
 */
#include "engine/audio/AudioDevice.h"

#include <exception>

#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::unique_ptr<IAudioBackend>& Slot() {
    static std::unique_ptr<IAudioBackend> backend;
    return backend;
}
}  // namespace

void AudioDevice::Open(bool headless) {
    if (headless) {
        Install(std::make_unique<NullAudioBackend>());
        return;
    }
    // The SdlMixerBackend constructor reports failure by throwing, before Install has touched the
    // slot.
    try {
        Install(std::make_unique<SdlMixerBackend>());
    } catch (const std::exception& e) {
        Log::Warning(std::string("[Audio] No audio device: ") + e.what() + ". Sounds are muted.");
        Install(std::make_unique<NullAudioBackend>());
    }
}

void AudioDevice::Install(std::unique_ptr<IAudioBackend> backend) {
    Slot() = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

IAudioBackend& AudioDevice::Backend() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<NullAudioBackend>();
    return *slot;
}

NullAudioBackend* AudioDevice::Null() {
    return dynamic_cast<NullAudioBackend*>(&Backend());
}

void AudioDevice::Close() {
    Install(nullptr);
}

}  // namespace engine
