#pragma once
// A pet breed: everything a pet of that breed is (type, size, patience levels, looks, escape
// timings, where it is dropped off and picked up). Designer data in the bundle "pet-breeds";
// the type, size and levels are assets of the same bundle named by the breed's file and
// resolved when the breed registry loads it.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/bundles/Asset.h"
#include "engine/core/TypeRegistry.h"
#include "level/rules/pets/PetPatienceLevel.h"
#include "level/rules/pets/PetSize.h"
#include "level/rules/pets/PetType.h"
#include "level/rules/pets/appearances/PetAppearance.h"

namespace Voredude::Gameplay::Pets {

class PetBreed : public engine::Asset {
public:
    // {
    //   "breedName": text (required), "type": asset name, "size": asset name,
    //   "patienceLevels": [asset name], "customPatienceLevel": asset name,
    //   "patienceLevelsRestoredAfterContained": int = 1, "escape": seconds = 0,
    //   "escapeTimeBetweenWaypointChange": seconds = 5,
    //   "dropOffWorkstation": class name, "pickUpWorkstation": class name,
    //   "petAppearances": [{ "id", "model", "petIcon", "lockedIcon", "soundData" }],
    //   "soundData": any, "animationData": any, "serviceWeights": any
    // }
    // Throws nlohmann::json::exception for a missing name or a field of the wrong kind.
    static std::shared_ptr<PetBreed> FromJson(const nlohmann::json& data);

    const std::string& BreedName() const { return _breedName; }
    PetType* Type() const { return _type.get(); }
    PetSize* Size() const { return _size.get(); }
    // First level to last.
    const std::vector<std::shared_ptr<PetPatienceLevel>>& PatienceLevels() const { return _patienceLevels; }
    PetPatienceLevel* CustomPatienceLevel() const { return _customPatienceLevel.get(); }
    int PatienceLevelsRestoredAfterContained() const { return _patienceLevelsRestoredAfterContained; }
    // Seconds a hiding pet stays hidden before running again.
    float Escape() const { return _escape; }
    float EscapeTimeBetweenWaypointChange() const { return _escapeTimeBetweenWaypointChange; }
    // The drop-off and pick-up station classes of this breed.
    const engine::TypeRef& DesiredDropOff() const { return _dropOffWorkstation; }
    const engine::TypeRef& DesiredPickUp() const { return _pickUpWorkstation; }
    const std::vector<PetAppearance>& PetAppearances() const { return _petAppearances; }
    // The appearance at that index; an empty appearance (no id) outside the list.
    PetAppearance GetPetAppearance(int index) const;
    // The size asset is named "Large".
    bool IsLarge() const { return _size && _size->Name() == "Large"; }

    // Designer values whose readers live with the pet views and the service choice.
    const nlohmann::json& SoundData() const { return _soundData; }
    const nlohmann::json& AnimationData() const { return _animationData; }
    const nlohmann::json& ServiceWeights() const { return _serviceWeights; }

    // Asset names of the referenced assets, as the file gives them.
    const std::string& TypeAssetName() const { return _typeName; }
    const std::string& SizeAssetName() const { return _sizeName; }
    const std::vector<std::string>& PatienceLevelNames() const { return _patienceLevelNames; }
    const std::string& CustomPatienceLevelName() const { return _customPatienceLevelName; }

    // Set by the breed registry when it resolves the names, and by code that builds breeds.
    void SetBreedName(std::string name) { _breedName = std::move(name); }
    void SetType(std::shared_ptr<PetType> type) { _type = std::move(type); }
    void SetSize(std::shared_ptr<PetSize> size) { _size = std::move(size); }
    void SetPatienceLevels(std::vector<std::shared_ptr<PetPatienceLevel>> levels) {
        _patienceLevels = std::move(levels);
    }
    void SetCustomPatienceLevel(std::shared_ptr<PetPatienceLevel> level) {
        _customPatienceLevel = std::move(level);
    }
    void SetPatienceLevelsRestoredAfterContained(int levels) {
        _patienceLevelsRestoredAfterContained = levels;
    }
    void SetEscape(float seconds) { _escape = seconds; }
    void SetEscapeTimeBetweenWaypointChange(float seconds) { _escapeTimeBetweenWaypointChange = seconds; }
    void SetDesiredDropOff(engine::TypeRef type) { _dropOffWorkstation = std::move(type); }
    void SetDesiredPickUp(engine::TypeRef type) { _pickUpWorkstation = std::move(type); }
    void SetPetAppearances(std::vector<PetAppearance> appearances) {
        _petAppearances = std::move(appearances);
    }

private:
    std::string _breedName;
    std::shared_ptr<PetType> _type;
    std::shared_ptr<PetSize> _size;
    std::vector<std::shared_ptr<PetPatienceLevel>> _patienceLevels;
    std::shared_ptr<PetPatienceLevel> _customPatienceLevel;
    nlohmann::json _soundData;
    nlohmann::json _animationData;
    nlohmann::json _serviceWeights;
    int _patienceLevelsRestoredAfterContained = 1;
    std::vector<PetAppearance> _petAppearances;
    float _escape = 0;
    float _escapeTimeBetweenWaypointChange = 5;
    engine::TypeRef _dropOffWorkstation;
    engine::TypeRef _pickUpWorkstation;

    std::string _typeName;
    std::string _sizeName;
    std::vector<std::string> _patienceLevelNames;
    std::string _customPatienceLevelName;
};

}  // namespace Voredude::Gameplay::Pets
