/*
 * Turns a JSON description into a pet template and builds scene objects from it. Parsing only
 * records names and settings; they are looked up in the registration tables when Instantiate runs,
 * so makers must be registered by then, not before parsing. The tables are shared by all
 * templates, and registering a name again replaces its maker.
 */
#include "level/pets/PetTemplate.h"

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "level/pets/Pet.h"
#include "level/rules/pets/PetPatience.h"

namespace Voredude::Gameplay::Pets {

namespace {

// A function-local static is made on first use, so registration works even during the start-up of
// other static objects.
std::map<std::string, PetTemplate::PetMaker>& PetClasses() {
    static std::map<std::string, PetTemplate::PetMaker> classes;
    return classes;
}

std::map<std::string, PetTemplate::ComponentMaker>& ComponentMakers() {
    static std::map<std::string, PetTemplate::ComponentMaker> components;
    return components;
}

std::map<std::string, PetTemplate::ConfiguredComponentMaker>& ConfiguredComponentMakers() {
    static std::map<std::string, PetTemplate::ConfiguredComponentMaker> components;
    return components;
}

}  // namespace

PetTemplate PetTemplate::FromDescription(std::shared_ptr<engine::ObjectTemplateAsset> asset) {
    PetTemplate result;
    result._asset = asset;
    // A null asset yields a template with the defaults: class "Pet", no breed, decay 0 to 100, no
    // components.
    if (!asset) return result;
    result._name = asset->Name();
    const nlohmann::json& description = asset->Description();
    if (description.contains("pet")) {
        const nlohmann::json& pet = description.at("pet");
        result._petClass = pet.value("class", std::string("Pet"));
        result._breedName = pet.value("breed", std::string());
    }
    if (description.contains("patience")) {
        const nlohmann::json& patience = description.at("patience");
        result._decayMinMax = {patience.value("decayMin", 0.0f), patience.value("decayMax", 100.0f)};
    }
    if (description.contains("components")) {
        for (const auto& entry : description.at("components")) {
            // An object with exactly one key is a name with settings. Anything else must be a
            // string, or get throws. Settings are kept by name, so listing {"Flying": {"speed":
            // 4}} and then {"Flying": {"speed": 8}} runs the maker twice, both times with speed 8.
            if (entry.is_object() && entry.size() == 1) {
                result._components.push_back(entry.begin().key());
                result._componentSettings[entry.begin().key()] = entry.begin().value();
            } else {
                result._components.push_back(entry.get<std::string>());
            }
        }
    }
    return result;
}

void PetTemplate::RegisterPetClass(const std::string& name, PetMaker maker) {
    PetClasses()[name] = std::move(maker);
}

void PetTemplate::RegisterComponent(const std::string& name, ComponentMaker maker) {
    ComponentMakers()[name] = std::move(maker);
}

void PetTemplate::RegisterConfiguredComponent(const std::string& name, ConfiguredComponentMaker maker) {
    ConfiguredComponentMakers()[name] = std::move(maker);
}

bool PetTemplate::HasPetClass(const std::string& name) {
    return PetClasses().count(name) != 0;
}

Pet* PetTemplate::Instantiate(engine::Vector3 position) const {
    // Looked up before the object is created, so an unknown class leaves nothing to destroy.
    auto petClass = PetClasses().find(_petClass);
    if (petClass == PetClasses().end()) {
        throw std::runtime_error("Pet template '" + _name + "' names unknown pet class '" + _petClass + "'");
    }
    engine::GameObject* object = engine::GameObject::Create(_name);
    try {
        object->SetPosition(position);
        // Added first and initialized with the decay bounds, so the components and the pet class
        // made later find it on the object.
        auto* patience = object->AddComponent<PetPatience>();
        patience->Initialize(_decayMinMax);
        for (const std::string& name : _components) {
            // Already added above; a listed "PetPatience" must not add a second one.
            if (name == "PetPatience") continue;
            // The configured table is asked first and wins if a name is in both. A component
            // listed as a plain string gets an empty object, so its maker falls back to its
            // defaults.
            if (auto configured = ConfiguredComponentMakers().find(name);
                configured != ConfiguredComponentMakers().end()) {
                auto settings = _componentSettings.find(name);
                configured->second(*object, settings != _componentSettings.end() ? settings->second
                                                                                 : nlohmann::json::object());
                continue;
            }
            auto component = ComponentMakers().find(name);
            if (component == ComponentMakers().end()) {
                throw std::runtime_error("Pet template '" + _name + "' names unknown component '" + name +
                                         "'");
            }
            component->second(*object);
        }
        // The pet component comes last, when the others are already on the object. Pet::Setup
        // isn't called here; that is left to the caller.
        return petClass->second(*object);
    } catch (...) {
        // Also covers exceptions thrown by the makers, such as a setting of the wrong JSON type.
        engine::GameObject::Destroy(object);
        throw;
    }
}

}  // namespace Voredude::Gameplay::Pets
