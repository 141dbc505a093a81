/*
 * Builds a hotel's levels and slots from JSON, lays remote values over them, and answers what the
 * running hotel asks: which slot is free, what a stay pays, what the next level costs. FromJson
 * reads the slots first and then lets the levels refer to them by id, so levels share slot
 * objects. Prices stay as currency ids until the currencies can be found, because the data may be
 * read before they are loaded. A slot also carries its present guest and stay, which makes it
 * running state as well as designer data.
 */
#include "idle/hotel/HotelData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "economy/currencies/CurrencyProvider.h"
#include "engine/bundles/AssetTypeRegistry.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "idle/hotel/pets/HotelPet.h"

namespace Voredude::Idle::Hotel {

namespace {
constexpr const char* kCoins = "coins";
constexpr const char* kGems = "gems";
}  // namespace

int HotelSlot::RewardCoins() const {
    // For 30 minutes, modifier 1 and bonus 5 this is 0.5 x 1.5 + 5 = 5.75, which pays 5 coins. The
    // bonus is added before the cut, so the fraction is dropped once, from the sum.
    const float amount = _durationInMinutes / 60.0f * (static_cast<float>(_petShopModifier) * 0.5f + 1.0f) +
                         static_cast<float>(_slotBonusCoins);
    return static_cast<int>(amount);
}

// Looks the currency up at each call instead of keeping it, so a slot can be built before the
// currencies are loaded.
Currencies::Cost HotelSlot::GetSlotReward() const {
    return Currencies::Cost({{Currencies::CurrencyProvider::Find(kCoins), RewardCoins()}});
}

// Binds guest and stay together. A null stay is replaced by an empty record, so GetCheckInData
// never hands out a null pointer.
void HotelSlot::RegisterPet(Pets::HotelPet* pet, CheckInPtr checkIn) {
    _pet = pet;
    // Pet() asks this reference whether the guest still exists before it returns the raw pointer;
    // the two must be set together, or a slot would report the wrong guest or none.
    _life = engine::Ref<engine::Object>(pet ? static_cast<engine::Object*>(pet) : nullptr);
    _checkInData = checkIn ? std::move(checkIn) : std::make_shared<CheckInData>();
}

void HotelSlot::RemovePet() {
    _pet = nullptr;
    _life = engine::Ref<engine::Object>();
    // The old record is replaced, not cleared, because it is shared: another holder, such as a
    // check-out in progress, still reads the finished stay's values.
    _checkInData = std::make_shared<CheckInData>();
}

// Resolves the pending ids all or nothing. If one currency is not found, the present cost is
// returned unchanged and the entries are kept, so the next call tries again.
const Currencies::Cost& HotelData::UpgradeCost() const {
    if (!_upgradeCostEntries.empty()) {
        std::vector<Currencies::Cost::Data> entries;
        for (const auto& [id, amount] : _upgradeCostEntries) {
            const auto* currency = Currencies::CurrencyProvider::Find(id);
            if (!currency) return *_upgradeCost;  // the currencies are not loaded yet
            entries.push_back({currency, amount});
        }
        // The cost object is changed in place, so references handed out earlier see the resolved
        // price. Clearing the entries marks the work as done.
        _upgradeCost->SetCost(std::move(entries));
        _upgradeCostEntries.clear();
    }
    return *_upgradeCost;
}

// Slots fill in list order. A slot whose guest object was destroyed counts as free too, since
// IsEmpty goes through Pet().
HotelSlot* HotelData::GetFreeSlot() const {
    for (const auto& slot : _slots)
        if (slot && slot->IsEmpty()) return slot.get();
    return nullptr;
}

HotelSlot* HotelData::TryGetSlotById(const std::string& id) const {
    for (const auto& slot : _slots)
        if (slot && slot->SlotId() == id) return slot.get();
    return nullptr;
}

std::vector<HotelSlot*> HotelData::GetOccupiedSlots() const {
    std::vector<HotelSlot*> occupied;
    for (const auto& slot : _slots)
        if (slot && !slot->IsEmpty()) occupied.push_back(slot.get());
    return occupied;
}

void HotelData::SetRemoteData(const nlohmann::json& remote) {
    // Only the arrival interval and the price are tuned remotely; slot counts, stay lengths and
    // payments stay the designer's. A field the value leaves out keeps its present value.
    if (auto it = remote.find("SecondsBetweenEachClientSpawn"); it != remote.end() && it->is_number_integer())
        _secondsBetweenEachClientSpawn = it->get<int>();
    // A number written as 15.0 or as the string "15" is not an integer to the JSON library and
    // leaves the price as it is.
    if (auto it = remote.find("UpgradeCostGems"); it != remote.end() && it->is_number_integer()) {
        UpgradeCost();
        const auto* gems = Currencies::CurrencyProvider::Find(kGems);
        if (gems) {
            // The whole price is replaced: a designer price in several currencies becomes one in
            // gems alone. Pending entries must go as well, or the next UpgradeCost call would put
            // the designer's price back.
            _upgradeCost->SetCost({{gems, it->get<int>()}});
            _upgradeCostEntries.clear();
        } else {
            // Without the gems currency the remote price takes the place of the pending entries
            // and is resolved by a later UpgradeCost call.
            _upgradeCostEntries = {{kGems, it->get<int>()}};
        }
    }
}

// The fallback is the first level, not the nearest: with three levels, index 3 gives level 0. A
// caller that wants the highest level has to limit the index itself.
HotelData* HotelDataSet::GetLevel(int index) const {
    if (index < 0 || index >= static_cast<int>(_levels.size())) {
        engine::Log::Error("Level index out of range (" + std::to_string(index) + "/" +
                           std::to_string(_levels.size()) + ") for '" + Name() + "'");
        return _levels.empty() ? nullptr : _levels.front().get();
    }
    return _levels[static_cast<size_t>(index)].get();
}

std::string HotelDataSet::RemoteKey(int petShopNumber, int level) {
    // Levels count from zero here: shop 2 at its first level reads "Shop_002_Hotel_000".
    return engine::Format("Shop_{0:D3}_Hotel_{1:D3}", petShopNumber, level);
}

int HotelDataSet::ApplyRemoteData(int petShopNumber,
                                  const std::function<std::string(const std::string&)>& text) {
    int tuned = 0;
    for (size_t i = 0; i < _levels.size(); ++i) {
        const std::string key = RemoteKey(petShopNumber, static_cast<int>(i));
        const std::string value = text ? text(key) : std::string();
        if (value.empty()) continue;
        // Each level has its own try block, so one unreadable value does not stop the levels after
        // it or undo those before it. An object that names neither known field still counts as
        // tuned.
        try {
            auto remote = nlohmann::json::parse(value);
            if (!remote.is_object()) throw std::runtime_error("not an object");
            _levels[i]->SetRemoteData(remote);
            ++tuned;
        } catch (const std::exception& e) {
            engine::Log::Error("[Hotel] The remote value of " + key + " cannot be read (" + e.what() +
                               "): the level keeps its designer values");
        }
    }
    return tuned;
}

std::shared_ptr<HotelDataSet> HotelDataSet::FromJson(const nlohmann::json& data) {
    if (!data.is_object()) throw std::runtime_error("HotelDataSet: not an object");
    std::map<std::string, HotelSlotPtr> slots;
    for (const auto& entry : data.value("slots", nlohmann::json::array())) {
        const std::string id = entry.value("slotId", std::string());
        if (id.empty()) throw std::runtime_error("HotelDataSet: a slot has no slotId");
        if (slots.count(id)) throw std::runtime_error("HotelDataSet: slot '" + id + "' is listed twice");
        const float minutes = entry.value("durationInMinutes", 0.0f);
        // The negated test refuses NaN along with zero and negative lengths. A slot that leaves
        // the field out gets 0 and is refused as well.
        if (!(minutes > 0))
            throw std::runtime_error("HotelDataSet: slot '" + id + "' has no positive durationInMinutes");
        slots[id] = std::make_shared<HotelSlot>(id, entry.value("petShopModifier", 0), minutes,
                                                entry.value("slotBonusCoins", 0));
    }
    std::vector<HotelDataPtr> levels;
    for (const auto& entry : data.value("levels", nlohmann::json::array())) {
        std::vector<HotelSlotPtr> levelSlots;
        for (const auto& name : entry.value("slots", std::vector<std::string>{})) {
            auto found = slots.find(name);
            if (found == slots.end())
                throw std::runtime_error("HotelDataSet: level " + std::to_string(levels.size()) +
                                         " names the unknown slot '" + name + "'");
            // The shared pointer is copied, not the slot, so a guest bound through one level is
            // also seen through the others that name this slot.
            levelSlots.push_back(found->second);
        }
        HotelData::CostEntries cost;
        for (const auto& c : entry.value("upgradeCost", nlohmann::json::array()))
            cost.emplace_back(c.value("currency", std::string()), c.value("amount", 0));
        // A level without an interval gets 5 seconds, while a written 0 is an error.
        const int interval = entry.value("secondsBetweenEachClientSpawn", 5);
        if (interval < 1)
            throw std::runtime_error("HotelDataSet: level " + std::to_string(levels.size()) +
                                     " has an arrival interval below one second");
        levels.push_back(std::make_shared<HotelData>(std::move(levelSlots), interval, std::move(cost)));
    }
    return std::make_shared<HotelDataSet>(std::move(levels), data.value("enabledAfterLevels", 0),
                                          data.value("petTemplates", std::vector<std::string>{}));
}

void HotelDataSet::RegisterAssetType() {
    engine::RegisterJsonAssetType<HotelDataSet>(AssetType,
                                                [](const nlohmann::json& data) { return FromJson(data); });
}

}  // namespace Voredude::Idle::Hotel
