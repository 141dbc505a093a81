/*
 * Loads pet breeds and pet templates from their bundles into one process-wide registry and answers
 * lookups by breed name. The lookups pass through EnsureLoaded, which first registers the asset
 * types and component makers, then resolves the breeds, then parses the templates. A breed or
 * template that fails is logged and left out while the rest go on loading. Breeds and templates
 * are joined only by the breed's name, so a template can be present for a breed that was left out.
 */
#include "level/pets/PetBreedProvider.h"

#include <nlohmann/json.hpp>

#include "content/BundleResources.h"
#include "core/navigation/PathFollower.h"
#include "engine/bundles/AssetTypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "level/movement/Flying.h"
#include "level/pets/Pet.h"
#include "level/pets/ServiceType.h"
#include "level/rules/pets/PetPatienceLevel.h"
#include "level/rules/pets/PetSize.h"
#include "level/rules/pets/PetType.h"
#include "level/rules/pets/capital/Reptile.h"
#include "level/rules/pets/escapes/NearbyFinders.h"
#include "level/rules/pets/escapes/PetPositionSolver.h"
#include "level/rules/pets/services/PetServices.h"
#include "level/rules/pets/states/PetStateFactory.h"

namespace Voredude::Gameplay::Pets {

using ZizivodiVuruv::AssetBundleSimplified::BundleResources;

namespace {

// Owns the breeds through shared pointers and the templates by value; the lookups hand out raw
// pointers into these maps, which adding further entries doesn't move.
struct Registry {
    bool loaded = false;
    std::map<std::string, std::shared_ptr<PetBreed>> breeds;
    std::map<std::string, PetTemplate> templates;
};

Registry& Data() {
    static Registry registry;
    return registry;
}

void LogError(const std::string& message) {
    engine::Log::Error("[PetBreedProvider] " + message);
}

// Resolves the asset names a breed file gives into the assets of its bundle; false (with
// the reason logged) when one is missing.
bool Resolve(PetBreed& breed, const std::string& bundle) {
    const std::string& name = breed.BreedName();
    auto type = BundleResources::LoadAsset<PetType>(bundle, breed.TypeAssetName());
    if (!type) {
        LogError("Breed '" + name + "' names unknown pet type '" + breed.TypeAssetName() + "'");
        return false;
    }
    auto size = BundleResources::LoadAsset<PetSize>(bundle, breed.SizeAssetName());
    if (!size) {
        LogError("Breed '" + name + "' names unknown pet size '" + breed.SizeAssetName() + "'");
        return false;
    }
    std::vector<std::shared_ptr<PetPatienceLevel>> levels;
    // Keeps the order of the names in the breed file. One unknown name rejects the whole breed,
    // not just that level.
    for (const std::string& levelName : breed.PatienceLevelNames()) {
        auto level = BundleResources::LoadAsset<PetPatienceLevel>(bundle, levelName);
        if (!level) {
            LogError("Breed '" + name + "' names unknown patience level '" + levelName + "'");
            return false;
        }
        levels.push_back(std::move(level));
    }
    if (levels.empty()) {
        LogError("Breed '" + name + "' has no patience levels");
        return false;
    }
    // The custom level is optional: an empty name leaves this null and still counts as success,
    // while a name that isn't found rejects the breed.
    std::shared_ptr<PetPatienceLevel> custom;
    if (!breed.CustomPatienceLevelName().empty()) {
        custom = BundleResources::LoadAsset<PetPatienceLevel>(bundle, breed.CustomPatienceLevelName());
        if (!custom) {
            LogError("Breed '" + name + "' names unknown patience level '" + breed.CustomPatienceLevelName() +
                     "'");
            return false;
        }
    }
    breed.SetType(std::move(type));
    breed.SetSize(std::move(size));
    breed.SetPatienceLevels(std::move(levels));
    breed.SetCustomPatienceLevel(std::move(custom));
    return true;
}

void EnsureLoaded() {
    Registry& registry = Data();
    if (registry.loaded) return;
    // Set before the work starts, so a call that comes back here during loading returns at once
    // instead of recursing. It also means that a load cut short by an exception isn't tried again
    // until Clear.
    registry.loaded = true;
    // Has to come before the bundle loops: the assets are built by the FromJson functions
    // registered here.
    RegisterPetTypes();
    for (const std::string& bundle : PetBreedProvider::BreedBundles) {
        for (auto& breed : BundleResources::LoadAllAssets<PetBreed>(bundle)) {
            if (!Resolve(*breed, bundle)) continue;
            // Keyed by name, so when two breeds share a name the one loaded last stays.
            registry.breeds[breed->BreedName()] = breed;
        }
    }
    for (const std::string& bundle : PetBreedProvider::TemplateBundles) {
        for (auto& asset : BundleResources::LoadAllAssets<engine::ObjectTemplateAsset>(bundle)) {
            PetTemplate petTemplate;
            // Catches the JSON exceptions of a wrongly shaped description here, so one bad
            // template costs only itself.
            try {
                petTemplate = PetTemplate::FromDescription(asset);
            } catch (const std::exception& error) {
                LogError("Pet template '" + asset->Name() + "' is malformed: " + error.what());
                continue;
            }
            // A template without a breed name couldn't be found by GetTemplate, so it is dropped
            // without a log entry.
            if (petTemplate.BreedName().empty()) continue;
            registry.templates[petTemplate.BreedName()] = std::move(petTemplate);
        }
    }
}

template <typename T>
void RegisterAsset(const std::string& typeName) {
    // T supplies its own parser as a static FromJson; a new data-asset type needs that function
    // and a line in RegisterPetTypes.
    engine::RegisterJsonAssetType<T>(typeName, [](const nlohmann::json& j) { return T::FromJson(j); });
}

}  // namespace

const std::vector<std::string> PetBreedProvider::BreedBundles{"pet-breeds"};
const std::vector<std::string> PetBreedProvider::TemplateBundles{"pet-prefabs"};

std::vector<PetBreed*> PetBreedProvider::Breeds() {
    EnsureLoaded();
    std::vector<PetBreed*> breeds;
    for (auto& [name, breed] : Data().breeds) breeds.push_back(breed.get());
    return breeds;
}

PetBreed* PetBreedProvider::GetBreed(const std::string& breedKey) {
    EnsureLoaded();
    auto found = Data().breeds.find(breedKey);
    return found != Data().breeds.end() ? found->second.get() : nullptr;
}

const PetTemplate* PetBreedProvider::GetTemplate(const PetBreed* breed) {
    // Tested before EnsureLoaded, so asking with a null breed doesn't trigger loading.
    if (breed == nullptr) return nullptr;
    EnsureLoaded();
    // Matches by name rather than by pointer, so any PetBreed object with the same name finds the
    // template.
    auto found = Data().templates.find(breed->BreedName());
    return found != Data().templates.end() ? &found->second : nullptr;
}

const std::map<std::string, std::shared_ptr<PetBreed>>& PetBreedProvider::LoadedBreeds() {
    EnsureLoaded();
    return Data().breeds;
}

const std::map<std::string, PetTemplate>& PetBreedProvider::LoadedTemplates() {
    EnsureLoaded();
    return Data().templates;
}

void PetBreedProvider::Clear() {
    // Resets the loaded flag along with both maps. Pointers from GetTemplate dangle afterwards,
    // and those from GetBreed last only as long as something else shares ownership of the breed.
    // References to the maps themselves stay valid but see them empty. The registrations in
    // PetTemplate's tables are untouched.
    Data() = Registry{};
}

void RegisterPetTypes() {
    RegisterAsset<PetBreed>("PetBreed");
    RegisterAsset<PetSize>("PetSize");
    RegisterAsset<PetType>("PetType");
    RegisterAsset<PetPatienceLevel>("PetPatienceLevel");
    RegisterAsset<ServiceType>("ServiceType");
    States::RegisterPetStateTypes(engine::TypeRegistry::Global());
    // The strings from here on are the names that designer data uses for "class" and "components";
    // renaming one makes Instantiate throw for the templates that still use the old name.
    PetTemplate::RegisterPetClass("Pet",
                                  [](engine::GameObject& object) { return object.AddComponent<Pet>(); });
    PetTemplate::RegisterComponent(
        "PathFollower", [](engine::GameObject& object) { object.AddComponent<Navigation::PathFollower>(); });
    // A flyer's arc from its template: {"Flying": {"flyCurve": [[time, height], ...],
    // "flyCurveHeight": 1, "speed": 6, "pathPointTolerance": 0.1}}.
    PetTemplate::RegisterConfiguredComponent(
        "Flying", [](engine::GameObject& object, const nlohmann::json& settings) {
            auto* flying = object.AddComponent<Flying>();
            std::vector<engine::tween::Keyframe> keys;
            // Entries that aren't a pair of numbers are skipped: [[0, 0], [0.5, 1], [1]] gives two
            // keys, (0, 0) and (0.5, 1).
            for (const auto& key : settings.value("flyCurve", nlohmann::json::array()))
                if (key.is_array() && key.size() == 2 && key[0].is_number() && key[1].is_number())
                    keys.emplace_back(key[0].get<float>(), key[1].get<float>());
            // With no usable key the component keeps the curve it was made with, whereas height,
            // speed and tolerance below are set in either case, from the settings or the defaults
            // here.
            if (!keys.empty()) flying->SetFlyCurve(engine::tween::AnimationCurve(std::move(keys)));
            flying->SetFlyCurveHeight(settings.value("flyCurveHeight", 1.0f));
            flying->Speed().SetBaseValue(settings.value("speed", 6.0f));
            flying->SetPathPointTolerance(settings.value("pathPointTolerance", 0.1f));
        });
    PetTemplate::RegisterPetClass(
        "Reptile", [](engine::GameObject& object) { return object.AddComponent<Capital::Reptile>(); });
    PetTemplate::RegisterComponent("PetServices",
                                   [](engine::GameObject& object) { object.AddComponent<PetServices>(); });
    PetTemplate::RegisterComponent(
        "PetPositionSolver", [](engine::GameObject& object) { object.AddComponent<PetPositionSolver>(); });
    PetTemplate::RegisterComponent("NearbyHidingSpotsFinder", [](engine::GameObject& object) {
        object.AddComponent<Escape::NearbyHidingSpotsFinder>();
    });
    PetTemplate::RegisterComponent("NearbyStationFinder", [](engine::GameObject& object) {
        object.AddComponent<Escape::NearbyStationFinder>();
    });
}

}  // namespace Voredude::Gameplay::Pets
