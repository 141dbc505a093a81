// The shipped pet shops, breeds, services and level records, each loaded through the loader
// the game uses, and checked for being complete and consistent with each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "BuildPaths.h"
#include "content/BundleResources.h"
#include "content/BundleResourcesProvider.h"
#include "core/camera/PetShopCameraData.h"
#include "core/navigation/NavigationLoader.h"
#include "core/navigation/NavigationUtility.h"
#include "core/navigation/Path.h"
#include "core/navigation/PathFinder.h"
#include "economy/currencies/CurrencyProvider.h"
#include "engine/bundles/Asset.h"
#include "engine/core/Folders.h"
#include "level/content/ShopContent.h"
#include "level/pets/PetBreedProvider.h"
#include "level/pets/ServiceType.h"
#include "level/rules/levels/LevelCollection.h"
#include "level/rules/levels/SerializedLevelData.h"
#include "level/rules/pets/PetBreed.h"
#include "level/rules/pets/PetPatienceLevel.h"
#include "level/rules/pets/PetType.h"
#include "level/rules/pets/services/PetServiceWeights.h"
#include "level/rules/pets/services/PetServices.h"
#include "level/rules/pets/services/ServiceTypeProvider.h"
#include "level/workers/WorkerData.h"
#include "level/workers/WorkerTypes.h"
#include "level/workstations/WorkstationData.h"
#include "level/workstations/WorkstationDataSet.h"

namespace {

using namespace Voredude;
using namespace Voredude::Gameplay;
using Content::PetShopContent;
using Content::ShopSceneData;
using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
using ZizivodiVuruv::AssetBundleSimplified::BundleResourcesProvider;

constexpr int kShops = 2;

class ShippedContent : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Folders::SetStreamingAssetsPath(PETSHOP_SOURCE_DATA_DIR);
        Currencies::CurrencyProvider::ResetForTesting();
        Workstations::WorkstationDataSet::RegisterAssetType();
        Workers::RegisterWorkerTypes();
        Pets::RegisterPetTypes();
        auto provider = std::make_unique<BundleResourcesProvider>();
        provider->Init();
        BundleResources::SetProviderForTesting(std::move(provider));
        Pets::PetBreedProvider::Clear();
        Services::ServiceTypeProvider::Clear();
    }
    void TearDown() override {
        Pets::PetBreedProvider::Clear();
        Services::ServiceTypeProvider::Clear();
        BundleResources::SetProviderForTesting(nullptr);
        engine::Folders::SetStreamingAssetsPath({});
    }

    // The shop's local default of the key, or null.
    static nlohmann::json Default(int shopId, const std::string& key) {
        std::ifstream file(std::string(PETSHOP_SOURCE_DATA_DIR) + "/resources/RemoteConfig/Shop_00" +
                           std::to_string(shopId) + ".json");
        if (!file) return nullptr;
        auto defaults = nlohmann::json::parse(file);
        return defaults.contains(key) ? defaults[key] : nlohmann::json();
    }

    static std::set<std::string> ServicesOfShop(const ShopSceneData& scene) {
        std::set<std::string> services{"wish", "random"};
        for (const auto& station : scene.Stations)
            if (!station.ServiceType.empty()) services.insert(station.ServiceType);
        return services;
    }
};

TEST_F(ShippedContent, EveryPetKindHasBreedsWhoseDataAndServicesResolve) {
    std::set<std::string> kinds;
    auto assets = BundleResources::LoadAllAssets<Pets::PetBreed>("pet-breeds");
    ASSERT_FALSE(assets.empty());
    for (const auto& asset : assets) {
        SCOPED_TRACE(asset->BreedName());
        // The registry keeps only breeds whose type, size and levels resolve.
        const auto* breed = Pets::PetBreedProvider::GetBreed(asset->BreedName());
        ASSERT_NE(breed, nullptr);
        kinds.insert(breed->TypeAssetName());
        // A breed without its pet template could not be spawned.
        EXPECT_NE(Pets::PetBreedProvider::GetTemplate(breed), nullptr);
        EXPECT_NE(breed->CustomPatienceLevelName(), "");
        EXPECT_GE(breed->PatienceLevelNames().size(), 2u);
        EXPECT_GE(breed->PetAppearances().size(), 2u);
        // Every listed service exists (unknown names would be dropped) and may be handed out.
        const auto& listed = breed->ServiceWeights()["chances"];
        const auto weights = Pets::PetServiceWeights::FromJson(breed->ServiceWeights());
        ASSERT_FALSE(listed.empty());
        ASSERT_EQ(weights.GetServices().size(), listed.size());
        for (const auto* service : weights.GetServices()) {
            EXPECT_TRUE(service->CanBeRandomlyAssigned()) << service->Name();
            EXPECT_GT(weights.GetWeightForService(service), 0.f) << service->Name();
        }
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"Dog", "Cat", "Rodent", "Bird", "Reptile"}));
    const auto* wish = PetShopContent::FindService("wish");
    const auto* random = PetShopContent::FindService("random");
    ASSERT_TRUE(wish && random);
    EXPECT_TRUE(wish->IsWishService());
    EXPECT_TRUE(random->IsRandom());
    EXPECT_EQ(PetShopContent::FindService("unicorn_spa"), nullptr);
}

TEST_F(ShippedContent, EachShopSceneIsPlacedOnConnectedFloorsWithLoadableData) {
    std::set<std::string> stationIds;
    std::map<int, std::string> elevators;
    for (int shopId = 1; shopId <= kShops; ++shopId) {
        const auto bundle = PetShopContent::BundleName(shopId);
        SCOPED_TRACE(bundle);
        ShopSceneData scene;
        ASSERT_NO_THROW(scene = PetShopContent::LoadScene(bundle));
        EXPECT_EQ(scene.PetShop, bundle);
        EXPECT_EQ(scene.ShopId, shopId);
        EXPECT_GE(scene.FloorHeights.size(), 2u);
        elevators[shopId] = scene.Elevator.Kind;

        auto navigationAsset = BundleResources::LoadAsset<engine::JsonAsset>(bundle, scene.Navigation);
        ASSERT_NE(navigationAsset, nullptr);
        auto navigation =
            Navigation::NavigationLoader::Parse(navigationAsset->Data(), bundle + "/navigation");
        std::vector<Navigation::Surface*> surfaces;
        for (auto& surface : navigation.surfaces) surfaces.push_back(surface.get());
        for (auto* surface : surfaces) {
            std::vector<Navigation::Connection> connections;
            Navigation::NavigationUtility::CalculateConnections(surface, surfaces, connections);
            for (const auto& connection : connections) {
                connection.A()->AddConnection(connection);
                connection.B()->AddConnection(connection);
            }
        }
        auto lift = std::find_if(surfaces.begin(), surfaces.end(),
                                 [&](auto* s) { return s->ID() == scene.Elevator.Surface; });
        ASSERT_NE(lift, surfaces.end());
        EXPECT_NE(dynamic_cast<Navigation::ElevatorSurface*>(*lift), nullptr);

        // Every named point lies on a surface and can be walked to from the reception, so
        // every floor is reached through the lift.
        auto placeOf = [&](const std::string& name) -> Navigation::PositionInSurface {
            for (const auto& waypoint : navigation.waypoints) {
                if (waypoint.name != name) continue;
                for (auto* surface : surfaces) {
                    engine::Vector3 point{};
                    if (Navigation::NavigationUtility::TryGetPointInSurface(*surface, waypoint.position,
                                                                            point, 0.05f))
                        return {surface, point};
                }
            }
            return {};
        };
        const Navigation::SurfaceKindList walkable{typeid(Navigation::DefaultSurface),
                                                   typeid(Navigation::ElevatorSurface)};
        const auto reception = placeOf(scene.Reception.Waypoint);
        ASSERT_NE(reception.Surface, nullptr);
        std::set<float> floorsReached;
        for (const auto& name : scene.ReferencedWaypoints()) {
            const auto place = placeOf(name);
            ASSERT_NE(place.Surface, nullptr) << name << " is not a waypoint on a surface";
            auto* path = Navigation::PathFinder::CalculatePath(reception, place, walkable);
            EXPECT_NE(path, nullptr) << "no route from the reception to " << name;
            Navigation::PathFinder::DestroyPath(path);
            floorsReached.insert(place.Position.y);
        }
        for (float height : scene.FloorHeights) EXPECT_TRUE(floorsReached.count(height)) << height;

        auto camera = BundleResources::LoadAsset<engine::JsonAsset>(bundle, scene.Camera);
        ASSERT_NE(camera, nullptr);
        EXPECT_NO_THROW(Cameras::PetShopCameraData::FromJson(camera->Data(), bundle + "/camera"));

        for (const auto& name : scene.DataSets()) {
            auto set = BundleResources::LoadAsset<Workstations::WorkstationDataSet>(bundle, name);
            ASSERT_NE(set, nullptr) << name;
            EXPECT_GE(set->MaxLevel(), 2) << name;
            for (const auto& level : set->Datas()) ASSERT_NE(level, nullptr) << name;
            stationIds.insert(set->Id());
        }
        for (const auto& station : scene.Stations) {
            if (!station.ServiceType.empty()) {
                EXPECT_NE(PetShopContent::FindService(station.ServiceType), nullptr) << station.ServiceType;
            }
        }

        int receptionists = 0, couriers = 0;
        for (const auto& worker : scene.Workers) {
            (worker.Type == "Receptionist" ? receptionists : couriers)++;
            EXPECT_NE(BundleResources::LoadAsset<Workers::WorkerData>("workers", worker.Data), nullptr)
                << worker.Data;
        }
        EXPECT_EQ(receptionists, 1);
        EXPECT_GE(couriers, 1);
    }
    EXPECT_EQ(elevators[1], "DoorElevator");
    EXPECT_EQ(elevators[2], "PanoramicElevator");
    EXPECT_EQ(stationIds, (std::set<std::string>{"birdseed_station", "biscuit_station", "clinic", "cushion",
                                                 "esthetics", "grooming", "play_pen", "reception", "shop",
                                                 "shower", "surgery", "terrarium", "utility_locker"}));
}

TEST_F(ShippedContent, EveryLevelOfBothShopsBuildsAndTheLevelsCoverEveryRule) {
    std::set<std::string> goals, ends, defeats;
    std::map<std::string, int> appearanceShop;
    int secondChances = 0;
    for (int shopId = 1; shopId <= kShops; ++shopId) {
        const auto bundle = PetShopContent::BundleName(shopId);
        SCOPED_TRACE(bundle);
        const auto scene = PetShopContent::LoadScene(bundle);
        const auto services = ServicesOfShop(scene);
        auto places = [&scene](const char* dataSet) {
            return std::any_of(scene.Stations.begin(), scene.Stations.end(),
                               [dataSet](const auto& s) { return s.DataSet == dataSet; });
        };
        const bool hasGloves = places("UtilityLocker");
        const bool hasShop = places("Shop");
        const auto levels =
            Default(shopId, Levels::Serialization::LevelCollectionJsonUtils::LevelFileName(shopId, false));
        ASSERT_TRUE(levels.is_array());
        const auto text = levels.dump();
        auto collection =
            Levels::LevelCollection::FromTexts(bundle, "", text, PetShopContent::WithCatalogues());
        ASSERT_GE(collection.Count(), 12);
        for (int i = 0; i < collection.Count(); ++i) {
            SCOPED_TRACE("level " + std::to_string(i));
            ASSERT_NE(collection.Record(i), nullptr);
            EXPECT_NE(collection.BuildLevel(i), nullptr);
            const auto& record = *collection.Record(i);
            goals.insert(record.Goal.Type);
            ends.insert(record.LevelEnd.Type);
            defeats.insert(record.DefeatConditions.begin(), record.DefeatConditions.end());
            auto clients = record.ClientSpawning.ClientDataList;
            if (record.SecondChance) {
                ++secondChances;
                clients.insert(clients.end(), record.SecondChance->ClientDataList.begin(),
                               record.SecondChance->ClientDataList.end());
            }
            for (const auto& client : clients) {
                for (const auto& service : client.PetServices) {
                    EXPECT_TRUE(services.count(service)) << service << " is given by no station of the shop";
                }
                if (client.WillShop) {
                    EXPECT_TRUE(hasShop) << "a client wants to shop where there is no shop";
                }
                const auto* breed = Pets::PetBreedProvider::GetBreed(client.PetBreed);
                if (breed && breed->TypeAssetName() == "Reptile") {
                    EXPECT_TRUE(hasGloves) << client.PetBreed;
                }
            }
        }
        // A ramp: the last level brings more clients and is marked hard.
        EXPECT_GT(collection.Record(collection.Count() - 1)->ClientSpawning.ClientDataList.size(),
                  collection.Record(0)->ClientSpawning.ClientDataList.size());
        EXPECT_TRUE(collection.Record(collection.Count() - 1)->HardLevel);
        if (shopId == 1) {
            EXPECT_FALSE(collection.Record(0)->PatienceEnabled);
        }

        // Appearances unlocked by completed levels name real appearances of real breeds.
        std::set<std::string> appearanceIds;
        for (const auto* breed : Pets::PetBreedProvider::Breeds())
            for (const auto& appearance : breed->PetAppearances()) appearanceIds.insert(appearance.Id);
        const auto unlocks = Default(shopId, bundle + "_PetAppearances");
        ASSERT_TRUE(unlocks.is_object());
        ASSERT_FALSE(unlocks["AppearanceList"].empty());
        for (const auto& unlock : unlocks["AppearanceList"]) {
            EXPECT_TRUE(appearanceIds.count(unlock["Id"].get<std::string>())) << unlock["Id"];
            EXPECT_LT(unlock["UnlockedAtLevel"].get<int>(), collection.Count()) << unlock["Id"];
            // A look is unlocked by one shop only: unlocked looks are shared by every shop, and a
            // second listing would be a milestone for a look the player already has.
            const auto [listedBy, first] = appearanceShop.emplace(unlock["Id"].get<std::string>(), shopId);
            EXPECT_TRUE(first || listedBy->second == shopId)
                << unlock["Id"] << " also in shop " << listedBy->second;
        }
    }
    EXPECT_EQ(goals, (std::set<std::string>{"EarnCoins", "EarnSmiles", "EarnHearts", "ServeClients"}));
    EXPECT_EQ(ends, (std::set<std::string>{"Time", "Clients"}));
    EXPECT_EQ(defeats,
              (std::set<std::string>{"PetAnxious", "PetPatienceExhausted", "PetWish", "ReturnOfTheOwner"}));
    EXPECT_GT(secondChances, 0);
}

// Every level asks only what its shop can deliver at the stations' first levels, where a player
// who has upgraded nothing plays it: its clients (the list once, though a level that ends by time
// brings more) pay at most each service at the best prize their breed's patience gives, and a
// sale at the counter; a coin goal leaves a fifth of that as margin, a heart goal (one heart per
// service served happy) and a smile or client goal (one per client) the same, unless nobody ever
// runs out of patience there. A wish needs a food station whose food the pet's kind likes, and a
// level that a missed wish can lose brings one.
TEST_F(ShippedContent, EveryLevelAsksOnlyWhatItsShopCanDeliverAtTheFirstStationLevels) {
    for (int shopId = 1; shopId <= kShops; ++shopId) {
        const auto bundle = PetShopContent::BundleName(shopId);
        SCOPED_TRACE(bundle);
        const auto scene = PetShopContent::LoadScene(bundle);
        std::map<std::string, int> costs;
        std::set<std::string> foods;
        int saleCost = 0, bestRandom = 0;
        for (const auto& station : scene.Stations) {
            auto set = BundleResources::LoadAsset<Workstations::WorkstationDataSet>(bundle, station.DataSet);
            ASSERT_NE(set, nullptr) << station.DataSet;
            auto* data = set->GetWorkstationData(0);
            int cost = 0;
            if (auto* service = dynamic_cast<Workstations::ServiceStationData*>(data)) cost = service->Cost();
            if (auto* biscuit = dynamic_cast<Workstations::BiscuitData*>(data)) {
                cost = biscuit->Cost();
                foods.insert("Biscuit");
            }
            if (auto* seed = dynamic_cast<Workstations::BirdseedData*>(data)) {
                cost = seed->Cost();
                foods.insert("Birdseed");
            }
            if (auto* sale = dynamic_cast<Workstations::ShopData*>(data)) saleCost = sale->Cost();
            if (station.ServiceType.empty()) continue;
            costs[station.ServiceType] = std::max(costs[station.ServiceType], cost);
            const auto* type = Services::ServiceTypeProvider::GetService(station.ServiceType);
            if (type && type->CanBeRandomlyAssigned()) bestRandom = std::max(bestRandom, cost);
        }
        // At its first level the play pen holds two served pets: with one place, a served pet whose
        // owner waits in line behind a check-in that waits for a cushion held by a pet waiting for
        // the play pen closes a circle nobody can break.
        auto pen = BundleResources::LoadAsset<Workstations::WorkstationDataSet>(
            bundle, scene.Reception.PlayPenDataSet);
        ASSERT_NE(pen, nullptr);
        EXPECT_GE(pen->GetWorkstationData(0)->Slots(), 2);
        const auto text =
            Default(shopId, Levels::Serialization::LevelCollectionJsonUtils::LevelFileName(shopId, false))
                .dump();
        auto collection =
            Levels::LevelCollection::FromTexts(bundle, "", text, PetShopContent::WithCatalogues());
        for (int i = 0; i < collection.Count(); ++i) {
            SCOPED_TRACE("level " + std::to_string(i + 1));
            const auto& record = *collection.Record(i);
            const auto& clients = record.ClientSpawning.ClientDataList;
            int most = 0, services = 0;
            for (const auto& client : clients) {
                const auto* breed = Pets::PetBreedProvider::GetBreed(client.PetBreed);
                ASSERT_NE(breed, nullptr) << client.PetBreed;
                float prize = 0;
                for (const auto& level : breed->PatienceLevels())
                    prize = std::max(prize, level->PrizeMultiplier());
                for (const auto& service : client.PetServices) {
                    ++services;
                    int cost = 0;
                    if (service == "random") {
                        cost = bestRandom;
                    } else if (costs.count(service)) {
                        cost = costs[service];
                    } else {
                        ADD_FAILURE() << service << " is given by no station of the shop";
                    }
                    if (service == "wish") {
                        bool fed = false;
                        for (const auto& item : breed->Type()->DesiredItems())
                            fed = fed || foods.count(item.Name());
                        EXPECT_TRUE(fed) << "no food station has what a " << client.PetBreed << " wishes for";
                    }
                    most += Pets::PetServices::Prize(prize, cost);
                }
                if (client.WillShop) most += saleCost;
            }
            const int amount = record.Goal.Amount;
            const std::string& goal = record.Goal.Type;
            if (goal == "EarnCoins")
                EXPECT_LE(amount * 5, most * 4) << amount << " coins of at most " << most;
            if (goal == "EarnHearts")
                EXPECT_LE(amount * 5, services * 4) << amount << " hearts of " << services;
            const int clientCount = static_cast<int>(clients.size());
            if (goal == "ServeClients" && !record.PatienceEnabled) {
                EXPECT_LE(amount, clientCount) << "where nobody leaves, every client may be asked for";
            } else if (goal == "EarnSmiles" || goal == "ServeClients") {
                EXPECT_LE(amount * 5, clientCount * 4) << amount << " of " << clientCount << " clients";
            }
            // A level that ends by its client count ends only once every client has left. A pet
            // left unserved keeps its owner out of the shop until its patience loses the level:
            // without the patience (or anxious) defeat nobody comes back and the level never ends.
            const auto& defeats = record.DefeatConditions;
            auto loses = [&defeats](const char* defeat) {
                return std::find(defeats.begin(), defeats.end(), defeat) != defeats.end();
            };
            // Where patience is off nobody leaves unserved: only the clock ends such a level.
            if (!record.PatienceEnabled) {
                EXPECT_EQ(record.LevelEnd.Type, "Time") << "with patience off nobody leaves on their own";
            }
            if (record.LevelEnd.Type == "Clients") {
                EXPECT_LE(record.LevelEnd.Amount, static_cast<int>(clients.size()));
                if (record.PatienceEnabled) {
                    EXPECT_TRUE(loses("PetPatienceExhausted") || loses("PetAnxious"))
                        << "a pet out of patience would keep this level going for good";
                }
            }
            // A level that a missed wish can lose has a wish to miss.
            if (loses("PetWish")) {
                const bool wishes = std::any_of(clients.begin(), clients.end(), [](const auto& client) {
                    const auto& services = client.PetServices;
                    return std::find(services.begin(), services.end(), "wish") != services.end();
                });
                EXPECT_TRUE(wishes) << "a missed wish loses the level, but no pet wishes";
            }
        }
    }
}

TEST_F(ShippedContent, ABadPlacementFileIsRefusedNamingTheField) {
    const auto good = BundleResources::LoadAsset<engine::SceneAsset>("pet_shop_001", "pet_shop_001");
    ASSERT_NE(good, nullptr);
    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"/stations/0/floor", 7, "shop: stations[0].floor: no such floor"},
        {"/workers/0/type", "Janitor", "shop: workers[0].type: unknown worker type 'Janitor'"},
        {"/elevator/kind", "Escalator", "shop: elevator.kind: unknown elevator kind 'Escalator'"},
        {"/reception/queue", nlohmann::json::array(), "shop: reception.queue: expected a list of names"},
        {"/hidingSpots/0", 3, "shop: hidingSpots[0]: expected a name"},
    };
    for (const auto& c : cases) {
        auto document = good->Description();
        document[nlohmann::json::json_pointer(c.pointer)] = c.value;
        try {
            ShopSceneData::FromJson(document, "shop");
            ADD_FAILURE() << c.pointer << " was accepted";
        } catch (const Content::ShopContentError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    auto missing = good->Description();
    missing.erase("storeExit");
    EXPECT_THROW(ShopSceneData::FromJson(missing, "shop"), Content::ShopContentError);
    EXPECT_THROW(PetShopContent::LoadScene("pet_shop_999"), Content::ShopContentError);
}

}  // namespace

// The first shop's upgrades are within a player's reach there. What winning its levels is sure to
// pay is the coin goals of its coin levels and the coins of its level gifts (other levels pay
// too, but nothing fixed): the cheapest first upgrade fits what the first three levels are sure to
// pay, the designer's whole list of suggested purchases what the whole shop is sure to pay; each
// station's prices and delivery times rise with its level, and the first level's instant
// delivery costs no more gems than the shop's gifts give.
TEST_F(ShippedContent, TheFirstShopsUpgradesCanBeBoughtWithWhatItsLevelsAndGiftsPay) {
    const auto bundle = PetShopContent::BundleName(1);
    const auto* coins = Currencies::CurrencyProvider::Find("coins");
    const auto* gems = Currencies::CurrencyProvider::Find("gems");
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(gems, nullptr);
    const auto levels = Default(1, Levels::Serialization::LevelCollectionJsonUtils::LevelFileName(1, false));
    ASSERT_TRUE(levels.is_array());
    const auto giftLevels = Default(1, "Shop_001_GiftLevels");
    ASSERT_TRUE(giftLevels.is_object());
    // The coins sure to be paid by the end of each level (index = levels won).
    std::vector<int> sure(levels.size() + 1, 0);
    int giftGems = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        int paid = 0;
        if (levels[i]["Goal"]["Type"] == "EarnCoins") paid += levels[i]["Goal"]["Amount"].get<int>();
        for (const auto& at : giftLevels["Levels"]) {
            if (at.get<size_t>() != i + 1) continue;
            char key[32];
            std::snprintf(key, sizeof key, "Shop_001_Gift_%03zu", i + 1);
            const auto gift = Default(1, key);
            ASSERT_TRUE(gift.is_object()) << key;
            for (const auto& reward : gift["CurrencyRewardList"]) {
                if (reward["Id"] == "coins") paid += reward["Amount"].get<int>();
                if (reward["Id"] == "gems") giftGems += reward["Amount"].get<int>();
            }
        }
        sure[i + 1] = sure[i] + paid;
    }
    std::ifstream file(std::string(PETSHOP_SOURCE_DATA_DIR) + "/Bundles/Android/" + bundle +
                       "/PetShopData.json");
    const auto shop = nlohmann::json::parse(file);
    int cheapestFirst = 1 << 30;
    std::map<std::string, std::shared_ptr<Workstations::WorkstationDataSet>> stations;
    for (const auto& name : shop["catalogueData"]) {
        SCOPED_TRACE(name.get<std::string>());
        auto set =
            BundleResources::LoadAsset<Workstations::WorkstationDataSet>(bundle, name.get<std::string>());
        ASSERT_NE(set, nullptr);
        ASSERT_GE(set->MaxLevel(), 1);
        stations[name.get<std::string>()] = set;
        int price = 0, time = 0;
        for (int level = 1; level <= set->MaxLevel(); ++level) {
            const auto* data = set->GetWorkstationData(level);
            const int next = data->UpgradeCost().GetCost(coins).Cost;
            EXPECT_GT(next, price) << "level " << level;
            EXPECT_GE(data->DeliveryTimeSeconds(), time) << "level " << level;
            price = next;
            time = data->DeliveryTimeSeconds();
        }
        cheapestFirst =
            std::min(cheapestFirst, set->GetWorkstationData(1)->UpgradeCost().GetCost(coins).Cost);
        EXPECT_LE(set->GetWorkstationData(1)->InstantDeliveryCost().GetCost(gems).Cost, giftGems);
    }
    EXPECT_LE(cheapestFirst, sure[3]) << "the first three levels are sure to pay " << sure[3];
    int suggested = 0;
    for (const auto& entry : shop["upgradeRecommendation"]) {
        const auto& set = stations[entry["station"].get<std::string>()];
        ASSERT_NE(set, nullptr) << entry.dump();
        suggested += set->GetWorkstationData(entry["level"].get<int>())->UpgradeCost().GetCost(coins).Cost;
    }
    EXPECT_LE(suggested, sure.back()) << "the shop's levels are sure to pay " << sure.back();
}
