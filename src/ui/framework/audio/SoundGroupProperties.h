/*
 * Holds one group's volume, switch and decibel range, and turns a normalised volume into the
 * decibels the mixer receives.
 */
#pragma once
// The settings of one sound group, shared by the group, the service and the persistence.
#include <string>

namespace ZizivodiVuruv {

class SoundGroupProperties {
public:
    SoundGroupProperties(std::string id, bool enabled, std::string volumeKey, float volume,
                         float previousVolume, int minDB, int maxDB)
        : id_(std::move(id)),
          volumeKey_(std::move(volumeKey)),
          enabled_(enabled),
          volume_(volume),
          previousVolume_(previousVolume),
          minDB_(minDB),
          maxDB_(maxDB) {}

    const std::string& Id() const { return id_; }
    const std::string& VolumeKey() const { return volumeKey_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    float Volume() const { return volume_; }
    // Stores the value unclamped and leaves previousVolume_ alone; a caller that wants the old
    // value kept must record it first, as SoundGroup::UpdateSoundGroupVolume does.
    void SetVolume(float volume) { volume_ = volume; }
    float PreviousVolume() const { return previousVolume_; }
    void SetPreviousVolume(float volume) { previousVolume_ = volume; }
    int MinDB() const { return minDB_; }
    int MaxDB() const { return maxDB_; }

    // The attenuation for a normalised volume: clamp(volume, 0, 1) * (maxDB - minDB) + minDB.
    float ScaleVolume(float normalizedVolume) const {
        // The scale is linear in decibels. With minDB -80 and maxDB 0, a volume of 0.25 gives 0.25
        // * 80 - 80 = -60, and 1.5 is clamped to 1 and gives 0.
        float v = normalizedVolume < 0 ? 0 : (normalizedVolume > 1 ? 1 : normalizedVolume);
        return v * static_cast<float>(maxDB_ - minDB_) + static_cast<float>(minDB_);
    }

private:
    std::string id_;
    std::string volumeKey_;
    bool enabled_;
    float volume_;
    float previousVolume_;
    int minDB_;
    int maxDB_;
};

}  // namespace ZizivodiVuruv
