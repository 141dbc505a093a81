#pragma once
// One look of a pet breed: its model, icons and sounds. Two appearances are the same when
// their ids are.
#include <functional>
#include <string>

namespace Voredude::Gameplay::Pets {

struct PetAppearance {
    std::string Id;
    // Name of the model (view template) in the pet bundles.
    std::string Model;
    // Sprite names.
    std::string PetIcon;
    std::string LockedIcon;
    // Name of the pet sound data.
    std::string SoundData;

    bool operator==(const PetAppearance& other) const { return Id == other.Id; }
    // "Id: {0}, Model: {1}, PetIcon: {2}, SoundData: {3}"
    std::string ToString() const {
        return "Id: " + Id + ", Model: " + Model + ", PetIcon: " + PetIcon + ", SoundData: " + SoundData;
    }
};

}  // namespace Voredude::Gameplay::Pets

template <>
struct std::hash<Voredude::Gameplay::Pets::PetAppearance> {
    size_t operator()(const Voredude::Gameplay::Pets::PetAppearance& a) const {
        return std::hash<std::string>{}(a.Id);
    }
};
