#pragma once
// A pet shop's hotel as designer data: the levels of the hotel (level i holds i + 1 guest
// places), each guest place (`HotelSlot`) with its stay length and payment. One file per shop
// bundle, asset "HotelDataSet" of type "HotelDataSet":
//
//   { "enabledAfterLevels": 5,
//     "petTemplates": ["Beagle", "Tabby"],
//     "slots": [ { "slotId": "slot_1", "petShopModifier": 1, "durationInMinutes": 30,
//                  "slotBonusCoins": 5 } ],
//     "levels": [ { "slots": ["slot_1"], "secondsBetweenEachClientSpawn": 300,
//                   "upgradeCost": [ { "currency": "gems", "amount": 15 } ] } ] }
//
// A slot named by several levels is one object shared by all of them, so a running stay keeps
// its place (and its binding) when the hotel is upgraded.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "economy/currencies/Cost.h"
#include "engine/bundles/Asset.h"
#include "engine/scene/Object.h"
#include "idle/hotel/save/HotelSaveData.h"

namespace Voredude::Idle::Hotel {

namespace Pets {
class HotelPet;
}

class HotelSlot {
public:
    HotelSlot(std::string slotId, int petShopModifier, float durationInMinutes, int slotBonusCoins)
        : _slotId(std::move(slotId)),
          _petShopModifier(petShopModifier),
          _durationInMinutes(durationInMinutes),
          _slotBonusCoins(slotBonusCoins),
          _checkInData(std::make_shared<CheckInData>()) {}

    const std::string& SlotId() const { return _slotId; }
    float DurationInMinutes() const { return _durationInMinutes; }
    int PetShopModifier() const { return _petShopModifier; }
    int SlotBonusCoins() const { return _slotBonusCoins; }

    // The guest bound to the slot (none when empty; a destroyed guest counts as none).
    Pets::HotelPet* Pet() const { return _life.IsAlive() ? _pet : nullptr; }
    const CheckInPtr& GetCheckInData() const { return _checkInData; }
    bool IsEmpty() const { return Pet() == nullptr; }

    // The coins paid at check-out: minutes / 60 x (modifier x 0.5 + 1) + bonus, in single
    // precision, truncated toward zero.
    int RewardCoins() const;
    Currencies::Cost GetSlotReward() const;
    void RegisterPet(Pets::HotelPet* pet, CheckInPtr checkIn);
    // Frees the slot; its stay becomes a fresh, empty record (never the last guest's).
    void RemovePet();

private:
    std::string _slotId;
    int _petShopModifier = 0;
    float _durationInMinutes = 0;
    int _slotBonusCoins = 0;
    Pets::HotelPet* _pet = nullptr;
    engine::Ref<engine::Object> _life;
    CheckInPtr _checkInData;
};

using HotelSlotPtr = std::shared_ptr<HotelSlot>;

// One hotel level.
class HotelData {
public:
    // The price as (currency id, amount) pairs, resolved to currencies when first read.
    using CostEntries = std::vector<std::pair<std::string, int>>;
    HotelData(std::vector<HotelSlotPtr> slots, int secondsBetweenEachClientSpawn, CostEntries upgradeCost)
        : _slots(std::move(slots)),
          _secondsBetweenEachClientSpawn(secondsBetweenEachClientSpawn),
          _upgradeCostEntries(std::move(upgradeCost)),
          _upgradeCost(std::make_shared<Currencies::Cost>()) {}

    const std::vector<HotelSlotPtr>& Slots() const { return _slots; }
    int SlotsCount() const { return static_cast<int>(_slots.size()); }
    int SecondsBetweenEachClientSpawn() const { return _secondsBetweenEachClientSpawn; }
    // Shared: a remote price changes it in place for every holder.
    const Currencies::Cost& UpgradeCost() const;

    // The remaining treat ticks per slot. Not designer data and never saved: the check-in
    // manager makes it, and hands it on to the next level's data at an upgrade.
    std::unique_ptr<std::map<HotelSlot*, int>> SlotTreatTimers;

    HotelSlot* GetFreeSlot() const;
    HotelSlot* TryGetSlotById(const std::string& id) const;
    std::vector<HotelSlot*> GetOccupiedSlots() const;

    // Applies the fields a remote value names: the arrival interval and the price in gems. A
    // field the value leaves out keeps the designer's value.
    void SetRemoteData(const nlohmann::json& remote);

private:
    std::vector<HotelSlotPtr> _slots;
    int _secondsBetweenEachClientSpawn = 5;
    mutable CostEntries _upgradeCostEntries;
    std::shared_ptr<Currencies::Cost> _upgradeCost;
};

using HotelDataPtr = std::shared_ptr<HotelData>;

class HotelDataSet : public engine::Asset {
public:
    static constexpr const char* AssetType = "HotelDataSet";
    static constexpr const char* AssetName = "HotelDataSet";

    // Throws std::runtime_error naming what is wrong.
    static std::shared_ptr<HotelDataSet> FromJson(const nlohmann::json& data);
    static void RegisterAssetType();

    const std::vector<HotelDataPtr>& Levels() const { return _levels; }
    int EnabledAfterLevels() const { return _enabledAfterLevels; }
    // The breeds the hotel's guests are of.
    const std::vector<std::string>& PetTemplates() const { return _petTemplates; }
    // The level at the index; an index out of range logs an error and gives the first level
    // (none when there is no level).
    HotelData* GetLevel(int index) const;

    // Every level, in level order, tuned by the value of "Shop_{0:D3}_Hotel_{1:D3}" when it has
    // one. `text` gives a key's value ("" when there is none). Returns the levels tuned.
    int ApplyRemoteData(int petShopNumber, const std::function<std::string(const std::string&)>& text);
    static std::string RemoteKey(int petShopNumber, int level);

    // For tests and tools.
    HotelDataSet(std::vector<HotelDataPtr> levels, int enabledAfterLevels,
                 std::vector<std::string> petTemplates)
        : _levels(std::move(levels)),
          _enabledAfterLevels(enabledAfterLevels),
          _petTemplates(std::move(petTemplates)) {}

private:
    std::vector<HotelDataPtr> _levels;
    int _enabledAfterLevels = 0;
    std::vector<std::string> _petTemplates;
};

}  // namespace Voredude::Idle::Hotel
