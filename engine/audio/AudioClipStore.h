#pragma once
// The addressed clip store: clips are loaded by address on demand and counted, one reference
// per load; Release gives one back and the clip leaves memory when none is left.
//
// An address resolves, in this order, to
//   1. a synthesis recipe registered under that exact address (placeholder sounds), or
//   2. a WAV file "<streaming assets>/<address>.wav" (addresses are checked with
//      IsSafeRelativePath, so data cannot name a file outside the data folder).
// Main thread only.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClipLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AudioClipStore {
public:
    // The process-wide store.
    static AudioClipStore& Default();

    void RegisterRecipe(const std::string& address, SynthRecipe recipe);
    bool HasRecipe(const std::string& address) const { return recipes_.count(address) != 0; }

    // Takes one reference; throws AudioClipLoadError when the address resolves to nothing.
    std::shared_ptr<const AudioClip> Load(const std::string& address);
    // Gives one reference back. A clip this store did not hand out is ignored.
    void Release(const std::shared_ptr<const AudioClip>& clip);

    int ReferenceCount(const std::string& address) const;
    size_t LoadedCount() const { return loaded_.size(); }

    // Synthesised clips nobody holds are kept, up to this many bytes of samples, and handed out
    // again instead of made anew (a recipe gives the same clip every time): a sound played over
    // and over is synthesised once.
    static constexpr size_t kKeptSynthesisedBytes = 8u << 20;
    size_t KeptSynthesisedCount() const { return kept_.size(); }

private:
    struct Entry {
        std::shared_ptr<const AudioClip> clip;
        int references = 0;
    };
    std::map<std::string, SynthRecipe> recipes_;
    std::map<std::string, Entry> loaded_;
    std::map<std::string, std::shared_ptr<const AudioClip>> kept_;
    size_t keptBytes_ = 0;
};

// Reads a WAV file into a 16-bit mono clip (channels are mixed down). Throws AudioClipLoadError.
AudioClip LoadWavFile(const std::string& path, const std::string& name);

}  // namespace engine
