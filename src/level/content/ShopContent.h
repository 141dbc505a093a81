#pragma once
// A pet shop's designer content: the placement file of its level scene (what stands where,
// by waypoint name), and the catalogues its level records are checked against (the breeds of
// "pet-breeds" and the service types of "workstations"). Format: docs/content.md.
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "level/rules/levels/LevelContent.h"

namespace Voredude::Gameplay::Content {

class ShopContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ShopStationPlacement {
    std::string DataSet;      // workstation data-set asset of the shop bundle
    std::string Waypoint;     // where it stands
    std::string ServiceType;  // the service it gives; empty for stations without one
    // What it carries: an entry of the level-scene parts; empty: its data set's id.
    std::string Kind;
    int Floor = 0;
};

struct ShopWorkerPlacement {
    std::string Type;  // "Receptionist" or "Courier"
    std::string Data;  // worker data asset of the bundle "workers"
    std::string Waypoint;
};

struct ShopReceptionPlacement {
    std::string DataSet;
    std::string Waypoint;
    std::vector<std::string> Queue;
    // Between two clients of the line, world units; 0: the line's own default.
    float QueueDistance = 0;
    std::vector<std::string> DropOffs;
    std::vector<std::string> PetContainerStorage;
    std::string PlayPenDataSet;
    std::string PlayPenWaypoint;
    // Entries of the level-scene parts; empty: the data sets' ids.
    std::string Kind;
    std::string PlayPenKind;
};

struct ShopElevatorPlacement {
    std::string Kind;           // "DoorElevator" or "PanoramicElevator"
    int Surface = 0;            // designer id of its (first) lift surface
    std::vector<int> Surfaces;  // every lift surface, bottom first (one per pair of floors)
    std::vector<std::string> Stops;
};

// Capital pets: the breeds that come in a carried aquarium, and the pet's scale inside it.
struct ShopAquariumPlacement {
    std::vector<std::string> Pets;  // breed names; empty: the shop has no capital pets
    float PetShrinkPercentage = 60;
};

struct ShopSceneData {
    // What a shop may hold; a layout past these is refused naming the field.
    static constexpr size_t MaxStations = 64;
    static constexpr size_t MaxWorkers = 16;
    static constexpr size_t MaxFloors = 16;

    std::string PetShop;
    int ShopId = 0;
    std::string Navigation;  // json asset of the shop bundle (docs/navigation.md)
    std::string Camera;      // json asset of the shop bundle (camera data)
    std::vector<float> FloorHeights;
    ShopReceptionPlacement Reception;
    std::vector<ShopStationPlacement> Stations;
    std::vector<ShopWorkerPlacement> Workers;
    ShopElevatorPlacement Elevator;
    std::string StoreExit;
    std::vector<std::string> DespawnPoints;
    std::vector<std::string> ReturnPoints;
    std::vector<std::string> EscapeWaypoints;
    std::vector<std::string> HidingSpots;
    ShopAquariumPlacement Aquarium;  // optional in the file

    // Throws ShopContentError naming `source` and the field.
    static ShopSceneData FromJson(const nlohmann::json& document, const std::string& source);
    // Every waypoint name the placement refers to, in file order.
    std::vector<std::string> ReferencedWaypoints() const;
    // Every workstation data set the scene places, the reception and play pen included.
    std::vector<std::string> DataSets() const;
};

struct PetShopContent {
    // "pet_shop_001" for shop 1.
    static std::string BundleName(int shopId);
    // The placement of the shop's level scene: the scene asset named like its bundle.
    // Throws ShopContentError when the bundle, the asset or a field is missing or wrong.
    static ShopSceneData LoadScene(const std::string& petShopBundle);
    // The service type of that name (bundle "workstations"), or nullptr.
    static const Gameplay::ServiceType* FindService(const std::string& name);
    // The level content with the real breed and service catalogues (the rule builders of
    // `base` are kept).
    static Levels::LevelContent WithCatalogues(Levels::LevelContent base = Levels::LevelContent::Current());
};

}  // namespace Voredude::Gameplay::Content
