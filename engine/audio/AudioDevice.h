#pragma once
// The process's sound device. Until Open or Install is called it is a NullAudioBackend, so
// tests and headless runs need nothing. The window build calls Open(false): it tries the real
// device and, when none can be opened, keeps the null backend and logs one line.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"

namespace engine {

class AudioDevice {
public:
    // headless: the null backend, no device is touched. Otherwise SDL_mixer, falling back to
    // the null backend with the log line "[Audio] No audio device: <reason>. Sounds are muted."
    static void Open(bool headless);
    // Replaces the backend (tests install a fresh NullAudioBackend). Null restores the default.
    static void Install(std::unique_ptr<IAudioBackend> backend);
    static IAudioBackend& Backend();
    // The backend as a NullAudioBackend, or nullptr when a real device is open.
    static NullAudioBackend* Null();
    // Closes a real device and goes back to a fresh null backend.
    static void Close();
};

}  // namespace engine
