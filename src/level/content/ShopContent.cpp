/*
 * Turns a shop's scene asset into checked placement data and adds the pet catalogues to a level's
 * content. LoadScene hands the asset's JSON to ShopSceneData::FromJson, which reads it through
 * Reader; the first bad value throws ShopContentError, so a caller never receives a half-filled
 * scene. Waypoints and data sets stay plain names in the result, and ReferencedWaypoints and
 * DataSets gather them from it afterwards. WithCatalogues is independent of loading and works on
 * whatever LevelContent it is given.
 */
#include "level/content/ShopContent.h"

#include <cmath>
#include <cstdio>

#include "content/BundleResources.h"
#include "engine/bundles/Asset.h"
#include "level/pets/PetBreedProvider.h"
#include "level/pets/ServiceType.h"
#include "level/rules/pets/services/ServiceTypeProvider.h"
#include "level/rules/pets/services/ServicingBehaviour.h"

namespace Voredude::Gameplay::Content {

using ZizivodiVuruv::AssetBundleSimplified::BundleResources;

namespace {

// Typed access to the JSON with errors that say where the value sits. The path argument is the
// parent's prefix with its final dot, so "floors[1]." and "index" are reported as
// "floors[1].index". It keeps a reference to the document and must not outlive it.
struct Reader {
    const nlohmann::json& document;
    std::string source;

    // Never returns, so code after a failed check can rely on the value being good.
    [[noreturn]] void Fail(const std::string& field, const std::string& why) const {
        throw ShopContentError(source + ": " + field + ": " + why);
    }
    // A parent that is not an object counts as lacking the field, so a wrongly shaped document
    // ends in ShopContentError and not in an exception from the JSON library.
    const nlohmann::json& At(const nlohmann::json& object, const std::string& field,
                             const std::string& path) const {
        if (!object.is_object() || !object.contains(field)) Fail(path + field, "missing");
        return object.at(field);
    }
    // With required false only absence is forgiven, and gives an empty string. A field that is
    // present but empty or not a string still fails, so an empty result can only mean the field
    // was left out.
    std::string Text(const nlohmann::json& object, const std::string& field, const std::string& path,
                     bool required = true) const {
        if (!required && (!object.is_object() || !object.contains(field))) return {};
        const auto& value = At(object, field, path);
        if (!value.is_string() || value.get<std::string>().empty()) Fail(path + field, "expected a name");
        return value.get<std::string>();
    }
    int Integer(const nlohmann::json& object, const std::string& field, const std::string& path) const {
        const auto& value = At(object, field, path);
        // A number written as 1.0 is a floating-point value to the JSON library and is refused
        // here.
        if (!value.is_number_integer()) Fail(path + field, "expected an integer");
        return value.get<int>();
    }
    std::vector<std::string> Names(const nlohmann::json& object, const std::string& field,
                                   const std::string& path) const {
        const auto& value = At(object, field, path);
        // An empty list fails like a wrong type, so callers get at least one name. A bad entry is
        // reported with its position, such as "reception.queue[2]".
        if (!value.is_array() || value.empty()) Fail(path + field, "expected a list of names");
        std::vector<std::string> names;
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_string() || value[i].get<std::string>().empty())
                Fail(path + field + "[" + std::to_string(i) + "]", "expected a name");
            names.push_back(value[i].get<std::string>());
        }
        return names;
    }
    // Checks only that the list exists and is not empty. Its entries are checked when their fields
    // are read.
    const nlohmann::json& List(const nlohmann::json& object, const std::string& field,
                               const std::string& path) const {
        const auto& value = At(object, field, path);
        if (!value.is_array() || value.empty()) Fail(path + field, "expected a list");
        return value;
    }
};

}  // namespace

// Floors are read before stations because each station's floor is checked against the heights
// collected here.
ShopSceneData ShopSceneData::FromJson(const nlohmann::json& document, const std::string& source) {
    Reader r{document, source};
    if (!document.is_object()) r.Fail("(document)", "expected an object");
    ShopSceneData data;
    data.PetShop = r.Text(document, "petShop", "");
    data.ShopId = r.Integer(document, "shopId", "");
    // The upper limit keeps the id within the three digits that BundleName pads to.
    if (data.ShopId < 1 || data.ShopId > 999) r.Fail("shopId", "must lie between 1 and 999");
    data.Navigation = r.Text(document, "navigation", "");
    data.Camera = r.Text(document, "camera", "");
    const auto& floors = r.List(document, "floors", "");
    if (floors.size() > MaxFloors)
        r.Fail("floors", std::to_string(floors.size()) + " floors, more than " + std::to_string(MaxFloors));
    for (size_t i = 0; i < floors.size(); ++i) {
        const auto path = "floors[" + std::to_string(i) + "].";
        // The index has to equal the entry's place in the list, so FloorHeights[i] is the height
        // of floor i. A second entry with index 2 fails, since its place is 1.
        if (r.Integer(floors[i], "index", path) != static_cast<int>(i))
            r.Fail(path + "index", "floors must be listed in order");
        const auto& height = r.At(floors[i], "height", path);
        if (!height.is_number()) r.Fail(path + "height", "expected a number");
        // Finiteness needs its own test: a NaN compares false with 1000 and would pass the range
        // check.
        if (!std::isfinite(height.get<double>()) || std::fabs(height.get<double>()) > 1000)
            r.Fail(path + "height", "must lie between -1000 and 1000");
        data.FloorHeights.push_back(height.get<float>());
    }
    const auto& reception = r.At(document, "reception", "");
    data.Reception.DataSet = r.Text(reception, "dataSet", "reception.");
    data.Reception.Waypoint = r.Text(reception, "waypoint", "reception.");
    data.Reception.Queue = r.Names(reception, "queue", "reception.");
    data.Reception.DropOffs = r.Names(reception, "dropOffs", "reception.");
    data.Reception.PetContainerStorage = r.Names(reception, "petContainerStorage", "reception.");
    const auto& playPen = r.At(reception, "playPen", "reception.");
    data.Reception.PlayPenDataSet = r.Text(playPen, "dataSet", "reception.playPen.");
    data.Reception.PlayPenWaypoint = r.Text(playPen, "waypoint", "reception.playPen.");
    data.Reception.Kind = r.Text(reception, "kind", "reception.", false);
    // The reads above have already shown that reception is an object. The contains test also
    // guards the lookup below, because operator[] on const JSON requires the key to exist. When
    // the field is absent, QueueDistance keeps its initial value.
    if (reception.contains("queueDistance")) {
        const auto& distance = reception["queueDistance"];
        if (!distance.is_number() || distance.get<float>() <= 0)
            r.Fail("reception.queueDistance", "expected a distance above 0");
        data.Reception.QueueDistance = distance.get<float>();
    }
    data.Reception.PlayPenKind = r.Text(playPen, "kind", "reception.playPen.", false);
    const auto& stations = r.List(document, "stations", "");
    // A shop is a screen's worth of stations; thousands would make every level crawl.
    if (stations.size() > MaxStations)
        r.Fail("stations",
               std::to_string(stations.size()) + " stations, more than " + std::to_string(MaxStations));
    for (size_t i = 0; i < stations.size(); ++i) {
        const auto path = "stations[" + std::to_string(i) + "].";
        ShopStationPlacement station;
        station.DataSet = r.Text(stations[i], "dataSet", path);
        station.Waypoint = r.Text(stations[i], "waypoint", path);
        // Service type and kind are optional and stay empty when left out; the other station
        // fields are required.
        station.ServiceType = r.Text(stations[i], "serviceType", path, false);
        station.Kind = r.Text(stations[i], "kind", path, false);
        station.Floor = r.Integer(stations[i], "floor", path);
        // With three floors, 0 to 2 are accepted. The size is cast to int so that the comparison
        // stays signed.
        if (station.Floor < 0 || station.Floor >= static_cast<int>(data.FloorHeights.size()))
            r.Fail(path + "floor", "no such floor");
        data.Stations.push_back(std::move(station));
    }
    const auto& workers = r.List(document, "workers", "");
    if (workers.size() > MaxWorkers)
        r.Fail("workers",
               std::to_string(workers.size()) + " workers, more than " + std::to_string(MaxWorkers));
    for (size_t i = 0; i < workers.size(); ++i) {
        const auto path = "workers[" + std::to_string(i) + "].";
        // A braced list is evaluated left to right, so a missing type is reported before missing
        // data or a missing waypoint.
        ShopWorkerPlacement worker{r.Text(workers[i], "type", path), r.Text(workers[i], "data", path),
                                   r.Text(workers[i], "waypoint", path)};
        // The match is exact, including upper and lower case. A new worker type has to be added
        // here before a scene can use it.
        if (worker.Type != "Receptionist" && worker.Type != "Courier")
            r.Fail(path + "type", "unknown worker type '" + worker.Type + "'");
        data.Workers.push_back(std::move(worker));
    }
    const auto& elevator = r.At(document, "elevator", "");
    data.Elevator.Kind = r.Text(elevator, "kind", "elevator.");
    if (data.Elevator.Kind != "DoorElevator" && data.Elevator.Kind != "PanoramicElevator")
        r.Fail("elevator.kind", "unknown elevator kind '" + data.Elevator.Kind + "'");
    data.Elevator.Surface = r.Integer(elevator, "surface", "elevator.");
    // A lift through more than two floors is one surface per pair of floors, so every floor's
    // walkway meets it at a surface's end.
    data.Elevator.Surfaces = {data.Elevator.Surface};
    // The optional list replaces the single-surface default. With surface 4, no list gives {4} and
    // [4, 5] gives {4, 5}, while [5, 4] is refused.
    if (elevator.contains("surfaces")) {
        const auto& list = elevator["surfaces"];
        if (!list.is_array() || list.empty()) r.Fail("elevator.surfaces", "expected a list of surface ids");
        // Without this the default would stay in front, and [4, 5] would become 4, 4, 5.
        data.Elevator.Surfaces.clear();
        for (const auto& id : list) {
            if (!id.is_number_integer()) r.Fail("elevator.surfaces", "expected a list of surface ids");
            data.Elevator.Surfaces.push_back(id.get<int>());
        }
        // Keeps Surface and the first of Surfaces the same, so readers of either one agree. The
        // list was found not empty above, so front() is valid.
        if (data.Elevator.Surfaces.front() != data.Elevator.Surface)
            r.Fail("elevator.surfaces", "must begin with elevator.surface");
    }
    data.Elevator.Stops = r.Names(elevator, "stops", "elevator.");
    data.StoreExit = r.Text(document, "storeExit", "");
    data.DespawnPoints = r.Names(document, "despawnPoints", "");
    data.ReturnPoints = r.Names(document, "returnPoints", "");
    data.EscapeWaypoints = r.Names(document, "escapeWaypoints", "");
    data.HidingSpots = r.Names(document, "hidingSpots", "");
    // The whole section may be left out, but once it is present its pets list is required.
    if (document.contains("aquarium")) {
        const auto& aquarium = document.at("aquarium");
        if (!aquarium.is_object()) r.Fail("aquarium", "expected an object");
        data.Aquarium.Pets = r.Names(aquarium, "pets", "aquarium.");
        if (aquarium.contains("petShrinkPercentage")) {
            const auto& shrink = aquarium.at("petShrinkPercentage");
            // 0 is refused and 100 is allowed.
            if (!shrink.is_number() || shrink.get<float>() <= 0 || shrink.get<float>() > 100)
                r.Fail("aquarium.petShrinkPercentage", "expected a number above 0 and at most 100");
            data.Aquarium.PetShrinkPercentage = shrink.get<float>();
        }
    }
    return data;
}

// Names are listed as often as they are used, so a waypoint shared by two stations appears twice.
// A new waypoint field in the scene has to be added here as well as in FromJson, or it will be
// absent from this list.
std::vector<std::string> ShopSceneData::ReferencedWaypoints() const {
    std::vector<std::string> names{Reception.Waypoint};
    auto add = [&names](const std::vector<std::string>& more) {
        names.insert(names.end(), more.begin(), more.end());
    };
    add(Reception.Queue);
    add(Reception.DropOffs);
    add(Reception.PetContainerStorage);
    names.push_back(Reception.PlayPenWaypoint);
    for (const auto& station : Stations) names.push_back(station.Waypoint);
    for (const auto& worker : Workers) names.push_back(worker.Waypoint);
    add(Elevator.Stops);
    names.push_back(StoreExit);
    add(DespawnPoints);
    add(ReturnPoints);
    add(EscapeWaypoints);
    add(HidingSpots);
    return names;
}

// Reception comes first, then the play pen, then the stations in scene order. Stations that share
// a data set repeat its name, and the workers' data names are not included.
std::vector<std::string> ShopSceneData::DataSets() const {
    std::vector<std::string> sets{Reception.DataSet, Reception.PlayPenDataSet};
    for (const auto& station : Stations) sets.push_back(station.DataSet);
    return sets;
}

std::string PetShopContent::BundleName(int shopId) {
    char name[32];
    // Shop 7 gives "pet_shop_007". The width is a minimum, so a larger number is written in full,
    // and 32 characters hold any int after the prefix.
    std::snprintf(name, sizeof name, "pet_shop_%03d", shopId);
    return name;
}

ShopSceneData PetShopContent::LoadScene(const std::string& petShopBundle) {
    // The scene asset has the same name as its bundle, which is why the name is passed twice and
    // why errors from FromJson begin with, for example, "pet_shop_007/pet_shop_007".
    auto scene = BundleResources::LoadAsset<engine::SceneAsset>(petShopBundle, petShopBundle);
    if (!scene) throw ShopContentError(petShopBundle + ": no scene asset '" + petShopBundle + "'");
    return ShopSceneData::FromJson(scene->Description(), petShopBundle + "/" + petShopBundle);
}

const Gameplay::ServiceType* PetShopContent::FindService(const std::string& name) {
    return Services::ServiceTypeProvider::GetService(name);
}

// Works on its own copy and returns it, so the content passed in by the caller changes only if the
// result is assigned back. Both lookups are replaced whatever they held before, whereas a
// servicing behaviour factory that is already set is kept.
Levels::LevelContent PetShopContent::WithCatalogues(Levels::LevelContent base) {
    base.FindBreed = [](const std::string& name) -> const Pets::PetBreed* {
        return Pets::PetBreedProvider::GetBreed(name);
    };
    // Captures nothing, so the returned content can be copied and kept without depending on this
    // call.
    base.FindService = [](const std::string& name) { return FindService(name); };
    // A level's pets get their services through a servicing behaviour of their own: it keeps the
    // services the shop's stations give and fills each random placeholder from the breed's list.
    if (!base.MakeServicingBehaviour)
        base.MakeServicingBehaviour = [] { return std::make_shared<Pets::ServicingBehaviour>(); };
    return base;
}

}  // namespace Voredude::Gameplay::Content
