#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Signal.h"
#include "persistence/RecordDescriptor.h"
#include "persistence/save/SaveDataModule.h"

namespace Voredude::SaveService {

// The progress of every pet shop the player has visited, one record per pet-shop key.
class PetShopSaveData final : public SaveDataModule {
public:
    // The idle meta-game's default active pet shop.
    static constexpr const char* DefaultPetShopKey = "pet_shop_001";
    static constexpr const char* DefaultRescuedPetName = "PetName";
    // What a saved record may hold: level counts from 0 to MaxLevels, hotel levels from 0 to
    // MaxHotelLevel. The serializer clamps a row outside them, with a log line.
    static constexpr int32_t MaxLevels = 10000;
    static constexpr int32_t MaxHotelLevel = 1000;

    struct Data {
        std::string PetShopKey;
        int32_t LevelsCompleted = 0;
        int32_t CurrentExtraLevel = 0;
        bool IsCompleted = false;
        bool IsHotelEnabled = false;
        int32_t HotelLevel = 0;
        std::string RescuedPetName;
        engine::DateTime HotelClientTimerStart;  // UTC

        Data() = default;
        Data(std::string key, int32_t levelsCompleted, int32_t currentExtraLevel, bool isCompleted,
             bool hotelEnabled, int32_t hotelLevel, engine::DateTime hotelClientTimerStart,
             std::string rescuedPetName)
            : PetShopKey(std::move(key)),
              LevelsCompleted(levelsCompleted),
              CurrentExtraLevel(currentExtraLevel),
              IsCompleted(isCompleted),
              IsHotelEnabled(hotelEnabled),
              HotelLevel(hotelLevel),
              RescuedPetName(std::move(rescuedPetName)),
              HotelClientTimerStart(hotelClientTimerStart) {}
    };

    // The records keyed by their PetShopKey; of two records with one key the first is kept.
    explicit PetShopSaveData(const std::vector<Data>& data = {});

    // Raised by SetHotelLevel with the new level, before the module reports its change.
    engine::Signal<int32_t> OnHotelLevelChanged;

    // The record of the key; a key without one gets the default record (level 0, hotel closed,
    // the name "PetName", the timer started now). That addition reports no change: the record
    // reaches the table with the module's next save.
    Data GetData(const std::string& key);
    // Appends every record, in the order their keys were added.
    void GetAllData(std::vector<Data>& data) const;

    // Each setter needs a record for the key (read with GetData or loaded): without one it logs
    // an error and changes nothing.
    void SetLevelsCompleted(const std::string& petShopKey, int32_t levelsCompleted,
                            int32_t currentExtraLevelIndex, bool isCompleted);
    void SetHotelClientSpawnStartTime(const std::string& petShopKey, engine::DateTime time);
    void SetRescuedPetName(const std::string& petShopKey, const std::string& rescuedPetName);
    void SetHotelActive(const std::string& petShopKey);
    void SetHotelLevel(const std::string& petShopKey, int32_t level);

private:
    static Data CreateDefault(const std::string& key);
    Data* Find(const std::string& key);
    Data* FindOrLog(const std::string& key);
    void Add(Data data);

    std::vector<Data> records_;                      // in the order the keys were added
    std::unordered_map<std::string, size_t> index_;  // key -> position in records_
};

// The table of the pet-shop module.
struct PetShopDao {
    std::string PetShopKey;
    int32_t LevelsCompleted = 0;
    int32_t CurrentExtraLevel = 0;
    bool IsCompleted = false;
    bool IsHotelEnabled = false;
    int32_t HotelLevel = 0;
    std::string RescuedPetName;
    engine::DateTime HotelClientTimerStart;

    PetShopDao() = default;
    // The values in the order of PetShopSaveData::Data's constructor.
    PetShopDao(std::string key, int32_t levelsCompleted, int32_t currentExtraLevel, bool isCompleted,
               bool hotelEnabled, int32_t hotelLevel, engine::DateTime hotelClientTimerStart,
               std::string rescuedPetName)
        : PetShopKey(std::move(key)),
          LevelsCompleted(levelsCompleted),
          CurrentExtraLevel(currentExtraLevel),
          IsCompleted(isCompleted),
          IsHotelEnabled(hotelEnabled),
          HotelLevel(hotelLevel),
          RescuedPetName(std::move(rescuedPetName)),
          HotelClientTimerStart(hotelClientTimerStart) {}

    static ZizivodiVuruv::Database::RecordDescriptor<PetShopDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<PetShopDao>("PetShopDao", PrimaryKey("PetShopKey", &PetShopDao::PetShopKey),
                                 Column("LevelsCompleted", &PetShopDao::LevelsCompleted),
                                 Column("CurrentExtraLevel", &PetShopDao::CurrentExtraLevel),
                                 Column("IsCompleted", &PetShopDao::IsCompleted),
                                 Column("IsHotelEnabled", &PetShopDao::IsHotelEnabled),
                                 Column("HotelLevel", &PetShopDao::HotelLevel),
                                 Column("RescuedPetName", &PetShopDao::RescuedPetName),
                                 Column("HotelClientTimerStart", &PetShopDao::HotelClientTimerStart));
    }
};

}  // namespace Voredude::SaveService
