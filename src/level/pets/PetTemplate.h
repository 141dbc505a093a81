#pragma once
// A pet's object template from the bundle "pet-prefabs": the pet class, its breed, the bounds
// of its patience decay and the other components of its scene object, named in designer data:
//
//   { "pet": { "class": "Pet", "breed": "Beagle" },
//     "patience": { "decayMin": 0, "decayMax": 100 },
//     "components": ["PathFollower", "PetServices"] }
//
// Pet classes and components are found by name in two registration tables; each subsystem
// adds what it defines (this folder adds the pet class "Pet" and the components "PetPatience"
// and "PathFollower"). Every pet object gets a PetPatience, listed or not.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/utilities/MinMax.h"
#include "engine/bundles/Asset.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace Voredude::Gameplay::Pets {

class Pet;

class PetTemplate {
public:
    using PetMaker = std::function<Pet*(engine::GameObject&)>;
    using ComponentMaker = std::function<void(engine::GameObject&)>;
    // A component set up from its entry's settings: {"Flying": {...}} in "components".
    using ConfiguredComponentMaker = std::function<void(engine::GameObject&, const nlohmann::json& settings)>;

    // Throws nlohmann::json::exception for a description of the wrong shape.
    static PetTemplate FromDescription(std::shared_ptr<engine::ObjectTemplateAsset> asset);

    static void RegisterPetClass(const std::string& name, PetMaker maker);
    static void RegisterComponent(const std::string& name, ComponentMaker maker);
    static void RegisterConfiguredComponent(const std::string& name, ConfiguredComponentMaker maker);
    static bool HasPetClass(const std::string& name);

    const std::string& Name() const { return _name; }
    const std::string& PetClass() const { return _petClass; }
    const std::string& BreedName() const { return _breedName; }
    const Utilities::MinMax& DecayMinMax() const { return _decayMinMax; }
    const std::vector<std::string>& Components() const { return _components; }

    // A new scene object made from the template at that position (a root of the active scene).
    // Throws std::runtime_error naming the template when a class or component is unknown; the
    // half-made object is destroyed first.
    Pet* Instantiate(engine::Vector3 position) const;

private:
    std::shared_ptr<engine::ObjectTemplateAsset> _asset;
    std::string _name;
    std::string _petClass = "Pet";
    std::string _breedName;
    Utilities::MinMax _decayMinMax{0, 100};
    std::vector<std::string> _components;
    // The settings of the components written as {"Name": {...}}, by name.
    std::map<std::string, nlohmann::json> _componentSettings;
};

}  // namespace Voredude::Gameplay::Pets
