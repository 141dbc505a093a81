#pragma once
// The level records that remote configuration delivers: one JSON array of SerializedLevelData
// per pet shop and list kind, under the key of LevelCollectionJsonUtils::LevelFileName. The
// members are the JSON field names. See LevelRecordReader for how a text becomes records.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Voredude::Gameplay::Levels::RemoteSerialization {

struct ClientSpecsData {
    int SpawnTime = 0;
    bool WillShop = false;
    std::string PetBreed;
    std::vector<std::string> PetServices;
};

struct ClientSpawningData {
    std::vector<ClientSpecsData> ClientDataList;
    float BurstSpawnInterval = 0;
    int TimeBetweenLoops = 0;
};

struct GoalData {
    std::string Type;
    int Amount = 0;
};

struct LevelEndData {
    std::string Type;
    int Amount = 0;
};

struct SecondChanceData {
    // Currency id to amount, in the order of the JSON object.
    std::vector<std::pair<std::string, int>> Cost;
    std::vector<ClientSpecsData> ClientDataList;
    int BonusClients = 0;
    int BonusTime = 0;
};

struct SerializedLevelData {
    bool PatienceEnabled = false;
    bool HardLevel = false;
    ClientSpawningData ClientSpawning;
    GoalData Goal;
    std::vector<std::string> DefeatConditions;
    LevelEndData LevelEnd;
    // None: the level offers no second chance.
    std::optional<SecondChanceData> SecondChance;
};

}  // namespace Voredude::Gameplay::Levels::RemoteSerialization

namespace Voredude::Gameplay::Levels::Serialization {

struct LevelCollectionJsonUtils {
    // "Shop_{0:D3}_{1}Levels": "Extra" for the extra levels, empty for the regular ones.
    static std::string LevelFileName(int shopId, bool isExtra);
};

}  // namespace Voredude::Gameplay::Levels::Serialization
