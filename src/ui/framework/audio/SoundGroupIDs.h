#pragma once
// The ids of the sound groups the sound library describes. Which group nests under which is
// library data (the master groups above their members).
namespace ZizivodiVuruv {

struct SoundGroupIDs {
    // The effects switch of the settings sets its volume to 0 or 1; EffectsEnabled reads it.
    static constexpr const char* EFFECTSMASTER = "EffectsMaster";
    // The music switch of the settings sets its volume to 0 or 1; IsMusicEnabled reads it.
    static constexpr const char* MUSICMASTER = "MusicMaster";
    static constexpr const char* EFFECTS = "Effects";
    static constexpr const char* MUSIC = "Music";
    static constexpr const char* AMBIANCE = "Ambiance";
    static constexpr const char* UI = "UI";
    static constexpr const char* GAMEPLAY = "Gameplay";
};

}  // namespace ZizivodiVuruv
