#pragma once
// One pet shop's list of level records, read from remote configuration with its local default.
// Each remote record is checked on its own: a bad one is logged, naming the pet shop, the
// level index, the field and the value, and the local default of that level stands in. A level
// that has no usable record at all cannot begin: BuildLevel answers none and logs why.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/rules/levels/LevelState.h"

namespace Voredude::RemoteConfig {
class IRemoteConfigService;
}

namespace Voredude::Gameplay::Levels {

class LevelCollection {
public:
    // Reads the key of the shop's regular or extra levels: the service's value of the key (the
    // remote one while valid), checked record by record over the key's local default.
    static LevelCollection Load(RemoteConfig::IRemoteConfigService& remoteConfig,
                                const std::string& petShopKey, int shopId, bool isExtra,
                                const LevelContent& content = LevelContent::Current());
    // The same from the two texts (empty: no value).
    static LevelCollection FromTexts(const std::string& petShopKey, const std::string& remoteText,
                                     const std::string& defaultText,
                                     const LevelContent& content = LevelContent::Current());

    const std::string& PetShopKey() const { return _petShopKey; }
    int Count() const { return static_cast<int>(_records.size()); }
    // The record that will be used for the level, or none when there is no usable one.
    const RemoteSerialization::SerializedLevelData* Record(int levelIndex) const;
    // A new definition of the level on every call; none (logged) when it cannot be built.
    std::shared_ptr<LevelState> BuildLevel(int levelIndex) const;
    // The same from the record at `recordIndex`, for a level played as `levelIndex` (a looping
    // extra level carries the index it is played at).
    std::shared_ptr<LevelState> BuildLevel(int recordIndex, int levelIndex) const;

private:
    std::string _petShopKey;
    LevelContent _content;
    std::vector<std::optional<RemoteSerialization::SerializedLevelData>> _records;
};

// Reads records from JSON text. Member names match without regard to case; a member that is
// missing keeps its default unless it is required (ClientSpawning with ClientDataList, Goal,
// DefeatConditions, LevelEnd, each client's PetServices, a present SecondChance's Cost).
struct LevelRecordReader {
    // Throws InvalidLevelRecordException naming the field.
    static RemoteSerialization::SerializedLevelData ReadRecord(const std::string& jsonText);
    // The array's elements as texts; throws InvalidLevelRecordException when it is no array.
    static std::vector<std::string> SplitArray(const std::string& jsonText);
};

}  // namespace Voredude::Gameplay::Levels
