/*
 * Holds the numbers of the station kinds and takes them from two sources: designer JSON through
 * ReadDesignerData, which throws on a bad value, and remote overrides through SetRemoteData, which
 * logs a refused number and keeps the old one. ApplyRemoteJson chains the remote steps: fill a
 * remote object with the current values, let the JSON change it, then set it back. Derived kinds
 * extend the read, fill and set steps by calling their parent's version first or after their own
 * checks. GetStats gathers pointers to the stats so that they can be found by key.
 */
#include "level/workstations/WorkstationData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/JsonNumbers.h"
#include "engine/core/Log.h"

namespace Voredude::Gameplay::Workstations {

namespace {

constexpr const char* kCoins = "coins";
constexpr const char* kGems = "gems";

// Adds up the entries of one currency, skipping those without a type. Coins 100, gems 5 and coins
// 50 give 150 for coins; a currency with no entry gives 0.
int AmountOf(const Cost& cost, const char* currency) {
    int amount = 0;
    for (const auto& entry : cost.CostData()) {
        if (entry.Currency && entry.Currency->Id() == currency) amount += entry.Cost;
    }
    return amount;
}

Cost::Data Entry(const char* currency, int amount) {
    return Cost::Data{CurrencyProvider::Find(currency), amount};
}

// Being noreturn, it lets callers go on to use a pointer or iterator right after the check that
// calls it.
[[noreturn]] void Bad(const std::string& what) {
    throw std::runtime_error(what);
}

// A stat field of a level entry: a plain number, or { "value": n, "stat": key, "currency": id }.
const nlohmann::json* StatValue(const nlohmann::json& json, const char* name,
                                const WorkstationStatLookup& lookup, WorkstationStat& stat) {
    // Returns a pointer into the JSON, valid only while that JSON lives. An absent field gives
    // nullptr, which the ReadStat overloads take as leaving the stat's value alone.
    auto it = json.find(name);
    if (it == json.end()) return nullptr;
    if (it->is_number()) return &*it;
    if (!it->is_object() || !it->contains("value") || !(*it)["value"].is_number())
        Bad(std::string("'") + name + "' must be a number or an object with a number \"value\"");
    if (auto key = it->find("stat"); key != it->end()) {
        if (!key->is_string()) Bad(std::string("'") + name + "'.stat must be a text");
        const auto* data = lookup.Find(key->get<std::string>());
        if (!data)
            Bad(std::string("'") + name + "' names the unknown stat '" + key->get<std::string>() + "'");
        // Attaches the stat data as a side effect, before the caller has checked the number. A
        // plain number, or an object without "stat", leaves the data as it was.
        stat.SetData(data);
    }
    return &(*it)["value"];
}

// What each designer number may be. A station of 0 slots takes no pet, one that never gets
// dirty again or whose task lasts 1e308 s stalls the level, and a price past a million pays
// amounts a level's sum cannot hold.
struct Range {
    // Both ends belong to the range.
    double min, max;
};
constexpr Range kCountRange{0, 1'000'000};
constexpr Range kSecondsRange{0, 3600};
constexpr Range kMultiplierRange{0, 100};

// Limits by field name win over those of the stat's kind. A "slots" of 0 is refused although
// counts may be 0, while "cleaningDuration" has no limit of its own and may be 0 seconds.
Range RangeOf(const std::string& name, Range byKind) {
    if (name == "slots") return {1, 50};
    if (name == "usesBeforeGettingDirty" || name == "usesBeforeGettingEmpty") return {1, 1000};
    if (name == "serviceDuration" || name == "supplyDuration" || name == "equippingDuration")
        return {0.1, 3600};
    return byKind;
}

const nlohmann::json& Checked(const nlohmann::json& value, const char* name, Range range) {
    // The test for a finite number is needed because NaN compares false with both bounds and would
    // otherwise pass. Handing the same value back lets callers convert it in one expression.
    const double number = value.get<double>();
    if (!std::isfinite(number) || number < range.min || number > range.max) {
        Bad(std::string("'") + name + "' is " + engine::detail::NumberText(number) + ", outside " +
            engine::detail::NumberText(range.min) + " to " + engine::detail::NumberText(range.max));
    }
    return value;
}

void ReadStat(const nlohmann::json& json, const char* name, const WorkstationStatLookup& lookup,
              IntStat& stat) {
    if (const auto* value = StatValue(json, name, lookup, stat)) {
        // The check is on the JSON type, so 2.0 is refused even though its value is whole.
        if (!value->is_number_integer()) Bad(std::string("'") + name + "' must be a whole number");
        // The range is tested as a double before the cast, so 5000000000 is refused with a message
        // instead of being squeezed into an int.
        stat.Set(static_cast<int>(Checked(*value, name, RangeOf(name, kCountRange)).get<double>()));
    }
}
void ReadStat(const nlohmann::json& json, const char* name, const WorkstationStatLookup& lookup,
              DurationStat& stat) {
    // The limits are applied to the double, and only an accepted number is narrowed to float.
    if (const auto* value = StatValue(json, name, lookup, stat))
        stat.Set(Checked(*value, name, RangeOf(name, kSecondsRange)).get<float>());
}
void ReadStat(const nlohmann::json& json, const char* name, const WorkstationStatLookup& lookup,
              MultiplierStat& stat) {
    if (const auto* value = StatValue(json, name, lookup, stat))
        stat.Set(Checked(*value, name, RangeOf(name, kMultiplierRange)).get<float>());
}
void ReadStat(const nlohmann::json& json, const char* name, const WorkstationStatLookup& lookup,
              CostStat& stat) {
    // The cast picks the IntStat overload for the amount; without it this function would call
    // itself without end.
    ReadStat(json, name, lookup, static_cast<IntStat&>(stat));
    auto it = json.find(name);
    if (it != json.end() && it->is_object()) {
        // An object without a currency means coins, as does a plain number below. So 20 costs 20
        // coins, and { "value": 20, "currency": "gems" } costs 20 gems. An absent field leaves the
        // currency unchanged too.
        const std::string currency = it->value("currency", std::string(kCoins));
        const auto* type = CurrencyProvider::Find(currency);
        if (!type) Bad(std::string("'") + name + "' names the unknown currency '" + currency + "'");
        stat.SetCurrency(type);
    } else if (it != json.end()) {
        stat.SetCurrency(CurrencyProvider::Find(kCoins));
    }
}

void ReadCost(const nlohmann::json& json, const char* name, Cost& cost) {
    auto it = json.find(name);
    if (it == json.end()) return;
    if (!it->is_array()) Bad(std::string("'") + name + "' must be a list of { \"currency\", \"amount\" }");
    // Entries are gathered here first, so an error in a later one throws before the cost is
    // touched. An absent field keeps the old cost, while an empty list replaces it with no
    // entries.
    std::vector<Cost::Data> read;
    for (const auto& entry : *it) {
        const std::string currency = entry.value("currency", std::string());
        const auto* type = CurrencyProvider::Find(currency);
        if (!type) Bad(std::string("'") + name + "' names the unknown currency '" + currency + "'");
        if (!entry.contains("amount") || !entry["amount"].is_number_integer())
            Bad(std::string("'") + name + "' entries need a whole \"amount\"");
        Cost::Data data;
        data.Currency = type;
        // The whole-number test above and the range of 0 to 1000000 together make this cast exact.
        data.Cost = static_cast<int>(Checked(entry["amount"], name, kCountRange).get<double>());
        read.push_back(data);
    }
    cost.SetCost(std::move(read));
}

// Gives nullptr when the remote object is of another kind, which is how the SetRemoteData
// overrides below detect a mismatch. The non-const twin serves FillRemoteData.
template <typename T>
const T* As(const Remote::WorkStationRemoteData& remote) {
    return dynamic_cast<const T*>(&remote);
}
template <typename T>
T* As(Remote::WorkStationRemoteData& remote) {
    return dynamic_cast<T*>(&remote);
}

}  // namespace

// --- WorkstationData ---

int WorkstationData::Slots() const {
    // Remote slots are stored as received, so the floor is applied on reading: a stored 0 or -3 is
    // reported as 1. FillRemoteData passes on the stored number instead.
    return std::max(1, _slots.Stat());
}

const std::vector<const WorkstationStat*>& WorkstationData::Stats() {
    // The list is built once, through the virtual GetStats, and then kept. It holds pointers, so a
    // later Set on a listed stat shows through without a rebuild.
    if (!_statsBuilt) {
        _stats.clear();
        GetStats(_stats);
        _statsBuilt = true;
    }
    return _stats;
}

const WorkstationStat* WorkstationData::GetStat(const std::string& dataKey) {
    for (const auto* stat : Stats()) {
        // Stats without attached data have no key and are passed over. If two share a key, the one
        // listed first wins.
        if (stat->Data() && stat->Data()->Key() == dataKey) return stat;
    }
    return nullptr;
}

void WorkstationData::GetStats(std::vector<const WorkstationStat*>& stats) const {
    // Overrides that call this version first keep the slots at the head of their list.
    stats.push_back(&_slots);
}

std::string WorkstationData::LogName() const {
    // Prefers the name set for logging, then the station's name, then a fixed text, so a message
    // is never left without a subject.
    if (!_logName.empty()) return _logName;
    return Name().empty() ? std::string("workstation data") : Name();
}

bool WorkstationData::AcceptDuration(const char* member, float seconds, bool mustBePositive) const {
    // NaN fails the lower comparison and infinity the upper one, so both are refused. With
    // mustBePositive a 0 is refused too; without it 0 passes, as for the cleaning duration. On
    // false the caller must skip its Set, which is what keeps the old value.
    const bool ok = (mustBePositive ? seconds > 0.f : seconds >= 0.f) && seconds <= kSecondsRange.max;
    if (!ok) {
        engine::Log::Error("[Workstations] " + LogName() + ": remote " + member + " " + FloatText(seconds) +
                           " refused (must be " + (mustBePositive ? "above 0" : "0 or more") +
                           " and at most " + FloatText(static_cast<float>(kSecondsRange.max)) +
                           "); the designer value stays");
    }
    return ok;
}

namespace {

bool AcceptCount(const std::string& logName, const char* member, int value) {
    // Both ends are accepted, so a cost of 0 is valid. As with the other Accept helpers, refusing
    // only logs and the caller must leave its value alone.
    if (value >= 0 && value <= kCountRange.max) return true;
    engine::Log::Error("[Workstations] " + logName + ": remote " + member + " " + std::to_string(value) +
                       " refused (must lie between 0 and 1000000); the designer value stays");
    return false;
}

bool AcceptMultiplier(const std::string& logName, const char* member, float value) {
    // Written as a test for acceptance, so NaN fails it and is refused.
    if (value >= 0.f && value <= kMultiplierRange.max) return true;
    engine::Log::Error("[Workstations] " + logName + ": remote " + member + " " + FloatText(value) +
                       " refused (must lie between 0 and 100); the designer value stays");
    return false;
}

}  // namespace

void WorkstationData::SetRemoteData(const Remote::WorkStationRemoteData& remote) {
    const std::string name = LogName();
    // Values are judged one by one: a refused delivery time does not stop the slots or the costs
    // from being taken.
    if (AcceptCount(name, "DeliveryTime", remote.DeliveryTime)) _deliveryTimeSeconds = remote.DeliveryTime;
    _slots.Set(remote.Slots);
    // The two amounts are taken together or not at all, so a new gem price is never paired with an
    // old coin price. If gems are refused, coins are not checked and get no message.
    if (AcceptCount(name, "UpgradeCostGems", remote.UpgradeCostGems) &&
        AcceptCount(name, "UpgradeCostCoins", remote.UpgradeCostCoins)) {
        // Replaces the whole list, so entries in other currencies are dropped. Both entries are
        // written even when an amount is 0.
        _upgradeCost.SetCost({Entry(kGems, remote.UpgradeCostGems), Entry(kCoins, remote.UpgradeCostCoins)});
    }
    if (AcceptCount(name, "InstantCostGems", remote.InstantCostGems)) {
        _instantDeliveryCost.SetCost({Entry(kGems, remote.InstantCostGems)});
    }
}

void WorkstationData::FillRemoteData(Remote::WorkStationRemoteData& remote) const {
    remote.Slots = _slots.Stat();
    // The mirror of SetRemoteData. Going through both merges entries of one currency: an upgrade
    // cost of coins 100 and coins 50 comes back as a single entry of coins 150.
    remote.UpgradeCostCoins = AmountOf(_upgradeCost, kCoins);
    remote.UpgradeCostGems = AmountOf(_upgradeCost, kGems);
    remote.InstantCostGems = AmountOf(_instantDeliveryCost, kGems);
    remote.DeliveryTime = _deliveryTimeSeconds;
}

void WorkstationData::ApplyRemoteJson(const nlohmann::json& json, const std::string& stationId) {
    auto remote = Remote::StationRemoteDataFactory::Create(stationId);
    // Filling must come before ReadFrom: a field that the JSON does not change then returns with
    // its current value instead of the remote object's default. The work happens on a temporary,
    // so if ReadFrom throws, the station's data is untouched.
    FillRemoteData(*remote);
    remote->ReadFrom(json);
    SetRemoteData(*remote);
}

void WorkstationData::ReadDesignerData(const nlohmann::json& json, const WorkstationStatLookup& stats) {
    // An absent key leaves the flag as it is, the same rule that ReadCost and ReadStat follow.
    if (auto it = json.find("isSpecial"); it != json.end()) _isSpecial = it->get<bool>();
    _deliveryTimeSeconds =
        engine::CheckedInteger(json, "deliveryTimeSeconds", _deliveryTimeSeconds, 0, 30 * 24 * 3600);
    ReadCost(json, "upgradeCost", _upgradeCost);
    ReadCost(json, "instantDeliveryCost", _instantDeliveryCost);
    ReadStat(json, "slots", stats, _slots);
}

// --- ServiceStationData ---

void ServiceStationData::GetStats(std::vector<const WorkstationStat*>& stats) const {
    WorkstationData::GetStats(stats);
    stats.push_back(&_serviceCost);
    stats.push_back(&_serviceDuration);
    stats.push_back(&_patienceDecayMultiplier);
}

void ServiceStationData::SetRemoteData(const Remote::WorkStationRemoteData& remoteData) {
    WorkstationData::SetRemoteData(remoteData);
    const auto* remote = As<Remote::ServiceStationRemoteData>(remoteData);
    // The parent has already run, so slots, delivery time and costs are taken even when the kind
    // does not match.
    if (!remote) {
        engine::Log::Error("[Workstations] " + LogName() +
                           ": remote data of another station kind; only the "
                           "common values were taken");
        return;
    }
    // A service must last longer than 0 seconds, hence the true.
    if (AcceptDuration("ServiceDuration", remote->ServiceDuration, true))
        _serviceDuration.Set(remote->ServiceDuration);
    if (AcceptMultiplier(LogName(), "PatienceMultiplier", remote->PatienceMultiplier))
        _patienceDecayMultiplier.Set(remote->PatienceMultiplier);
    // Only the amount is handed over; the currency chosen by the designer data is not set here.
    if (AcceptCount(LogName(), "ServiceCost", remote->ServiceCost)) _serviceCost.Set(remote->ServiceCost);
}

void ServiceStationData::FillRemoteData(Remote::WorkStationRemoteData& remoteData) const {
    WorkstationData::FillRemoteData(remoteData);
    // With another kind of remote object only the common fields are filled, without a message;
    // SetRemoteData is the one that reports a mismatch.
    if (auto* remote = As<Remote::ServiceStationRemoteData>(remoteData)) {
        remote->ServiceDuration = _serviceDuration.DurationSeconds();
        remote->PatienceMultiplier = _patienceDecayMultiplier.Multiplier();
        remote->ServiceCost = _serviceCost.Stat();
    }
}

void ServiceStationData::ReadDesignerData(const nlohmann::json& json, const WorkstationStatLookup& stats) {
    WorkstationData::ReadDesignerData(json, stats);
    ReadStat(json, "serviceCost", stats, _serviceCost);
    ReadStat(json, "serviceDuration", stats, _serviceDuration);
    ReadStat(json, "patienceDecayMultiplier", stats, _patienceDecayMultiplier);
}

// --- CleanableServiceStationData ---

void CleanableServiceStationData::GetStats(std::vector<const WorkstationStat*>& stats) const {
    ServiceStationData::GetStats(stats);
    stats.push_back(&_usesBeforeGettingDirty);
    stats.push_back(&_cleaningDuration);
}

void CleanableServiceStationData::SetRemoteData(const Remote::WorkStationRemoteData& remoteData) {
    ServiceStationData::SetRemoteData(remoteData);
    const auto* remote = As<Remote::ServiceStationRemoteData>(remoteData);
    // Returns silently because the parent's version has already logged the mismatch.
    if (!remote) return;
    // Cleaning may take 0 seconds, unlike the service itself.
    if (AcceptDuration("CleaningDuration", remote->CleaningDuration, false))
        _cleaningDuration.Set(remote->CleaningDuration);
    if (AcceptCount(LogName(), "UsesBeforeGettingDirty", remote->UsesBeforeGettingDirty))
        _usesBeforeGettingDirty.Set(remote->UsesBeforeGettingDirty);
}

void CleanableServiceStationData::FillRemoteData(Remote::WorkStationRemoteData& remoteData) const {
    ServiceStationData::FillRemoteData(remoteData);
    if (auto* remote = As<Remote::ServiceStationRemoteData>(remoteData)) {
        remote->CleaningDuration = _cleaningDuration.DurationSeconds();
        remote->UsesBeforeGettingDirty = _usesBeforeGettingDirty.Stat();
    }
}

void CleanableServiceStationData::ReadDesignerData(const nlohmann::json& json,
                                                   const WorkstationStatLookup& stats) {
    ServiceStationData::ReadDesignerData(json, stats);
    // At least 1 use is required here, up to 1000, by the name-based limits in RangeOf.
    ReadStat(json, "usesBeforeGettingDirty", stats, _usesBeforeGettingDirty);
    ReadStat(json, "cleaningDuration", stats, _cleaningDuration);
}

// --- SurgeryData ---

void SurgeryData::GetStats(std::vector<const WorkstationStat*>& stats) const {
    ServiceStationData::GetStats(stats);
    stats.push_back(&_recuperationDuration);
}

void SurgeryData::SetRemoteData(const Remote::WorkStationRemoteData& remoteData) {
    ServiceStationData::SetRemoteData(remoteData);
    // Data without a recuperation time leaves the current one in place, with no message from this
    // level.
    if (const auto* remote = As<Remote::SurgeryRemoteData>(remoteData)) {
        if (AcceptDuration("RecuperationDuration", remote->RecuperationDuration, true))
            _recuperationDuration.Set(remote->RecuperationDuration);
    }
}

void SurgeryData::FillRemoteData(Remote::WorkStationRemoteData& remoteData) const {
    ServiceStationData::FillRemoteData(remoteData);
    if (auto* remote = As<Remote::SurgeryRemoteData>(remoteData))
        remote->RecuperationDuration = _recuperationDuration.DurationSeconds();
}

void SurgeryData::ReadDesignerData(const nlohmann::json& json, const WorkstationStatLookup& stats) {
    ServiceStationData::ReadDesignerData(json, stats);
    // No limit by name exists for this field, so the general one for durations applies: 0 to 3600
    // seconds.
    ReadStat(json, "recuperationDuration", stats, _recuperationDuration);
}

// --- ReceptionData ---

void ReceptionData::GetStats(std::vector<const WorkstationStat*>& stats) const {
    WorkstationData::GetStats(stats);
    // Appended after the parent's slots; this order is the order in which Stats() lists them and
    // GetStat searches them.
    stats.push_back(&_patienceDecayMultiplier);
    stats.push_back(&_smilePayMultiplier);
    stats.push_back(&_clientPatience);
}

void ReceptionData::SetRemoteData(const Remote::WorkStationRemoteData& remoteData) {
    WorkstationData::SetRemoteData(remoteData);
    const auto* remote = As<Remote::ReceptionRemoteData>(remoteData);
    if (!remote) {
        engine::Log::Error("[Workstations] " + LogName() +
                           ": remote data of another station kind; only the "
                           "common values were taken");
        return;
    }
    // The three values are independent: a smile multiplier of 150 is refused and logged while the
    // other two are still taken.
    if (AcceptMultiplier(LogName(), "PatienceDecayMultiplier", remote->PatienceDecayMultiplier))
        _patienceDecayMultiplier.Set(remote->PatienceDecayMultiplier);
    if (AcceptMultiplier(LogName(), "SmilePayMultiplier", remote->SmilePayMultiplier))
        _smilePayMultiplier.Set(remote->SmilePayMultiplier);
    // Patience must stay above 0, so a remote 0 keeps the old value.
    if (AcceptDuration("ClientPatience", remote->ClientPatience, true))
        _clientPatience.Set(remote->ClientPatience);
}

void ReceptionData::FillRemoteData(Remote::WorkStationRemoteData& remoteData) const {
    WorkstationData::FillRemoteData(remoteData);
    if (auto* remote = As<Remote::ReceptionRemoteData>(remoteData)) {
        remote->PatienceDecayMultiplier = _patienceDecayMultiplier.Multiplier();
        remote->SmilePayMultiplier = _smilePayMultiplier.Multiplier();
        remote->ClientPatience = _clientPatience.DurationSeconds();
    }
}

void ReceptionData::ReadDesignerData(const nlohmann::json& json, const WorkstationStatLookup& stats) {
    WorkstationData::ReadDesignerData(json, stats);
    ReadStat(json, "patienceDecayMultiplier", stats, _patienceDecayMultiplier);
    ReadStat(json, "smilePayMultiplier", stats, _smilePayMultiplier);
    ReadStat(json, "clientPatience", stats, _clientPatience);
}

// --- ShopData ---

void ShopData::GetStats(std::vector<const WorkstationStat*>& stats) const {
    WorkstationData::GetStats(stats);
    stats.push_back(&_serviceCost);
    stats.push_back(&_serviceDuration);
    stats.push_back(&_usesBeforeGettingEmpty);
    stats.push_back(&_supplyDuration);
    stats.push_back(&_clientPatience);
}

void ShopData::SetRemoteData(const Remote::WorkStationRemoteData& remoteData) {
    WorkstationData::SetRemoteData(remoteData);
    const auto* remote = As<Remote::ShopRemoteData>(remoteData);
    if (!remote) {
        engine::Log::Error("[Workstations] " + LogName() +
                           ": remote data of another station kind; only the "
                           "common values were taken");
        return;
    }
    if (AcceptCount(LogName(), "ServiceCost", remote->ServiceCost)) _serviceCost.Set(remote->ServiceCost);
    // This remote check uses the general count limits of 0 to 1000000.
    if (AcceptCount(LogName(), "UsesBeforeGettingEmpty", remote->UsesBeforeGettingEmpty))
        _usesBeforeGettingEmpty.Set(remote->UsesBeforeGettingEmpty);
    // Resupplying may take 0 seconds here, whereas the patience and the service below must be
    // above 0.
    if (AcceptDuration("SupplyDuration", remote->SupplyDuration, false))
        _supplyDuration.Set(remote->SupplyDuration);
    // The client patience divides the clients' base patience: it must stay above 0.
    if (AcceptDuration("ClientPatience", remote->ClientPatience, true))
        _clientPatience.Set(remote->ClientPatience);
    if (AcceptDuration("ServiceDuration", remote->ServiceDuration, true))
        _serviceDuration.Set(remote->ServiceDuration);
}

void ShopData::FillRemoteData(Remote::WorkStationRemoteData& remoteData) const {
    WorkstationData::FillRemoteData(remoteData);
    // These fields match those SetRemoteData reads, so a value added to one must be added to the
    // other, or an override that omits it would bring in the remote object's default.
    if (auto* remote = As<Remote::ShopRemoteData>(remoteData)) {
        remote->ServiceCost = _serviceCost.Stat();
        remote->UsesBeforeGettingEmpty = _usesBeforeGettingEmpty.Stat();
        remote->SupplyDuration = _supplyDuration.DurationSeconds();
        remote->ClientPatience = _clientPatience.DurationSeconds();
        remote->ServiceDuration = _serviceDuration.DurationSeconds();
    }
}

void ShopData::ReadDesignerData(const nlohmann::json& json, const WorkstationStatLookup& stats) {
    WorkstationData::ReadDesignerData(json, stats);
    ReadStat(json, "serviceCost", stats, _serviceCost);
    ReadStat(json, "usesBeforeGettingEmpty", stats, _usesBeforeGettingEmpty);
    // By RangeOf, supply and service last at least 0.1 seconds, while the patience may be anything
    // from 0 to 3600.
    ReadStat(json, "supplyDuration", stats, _supplyDuration);
    ReadStat(json, "serviceDuration", stats, _serviceDuration);
    ReadStat(json, "clientPatience", stats, _clientPatience);
}

// --- BirdseedData, BiscuitData ---

void BirdseedData::GetStats(std::vector<const WorkstationStat*>& stats) const {
    WorkstationData::GetStats(stats);
    stats.push_back(&_serviceCost);
}

void BirdseedData::SetRemoteData(const Remote::WorkStationRemoteData& remoteData) {
    WorkstationData::SetRemoteData(remoteData);
    // A mismatch is passed over without a message, and the common values from the parent still
    // apply.
    if (const auto* remote = As<Remote::BirdseedRemoteData>(remoteData)) {
        if (AcceptCount(LogName(), "ServiceCost", remote->ServiceCost)) _serviceCost.Set(remote->ServiceCost);
    }
}

void BirdseedData::FillRemoteData(Remote::WorkStationRemoteData& remoteData) const {
    WorkstationData::FillRemoteData(remoteData);
    if (auto* remote = As<Remote::BirdseedRemoteData>(remoteData)) remote->ServiceCost = _serviceCost.Stat();
}

void BirdseedData::ReadDesignerData(const nlohmann::json& json, const WorkstationStatLookup& stats) {
    WorkstationData::ReadDesignerData(json, stats);
    ReadStat(json, "serviceCost", stats, _serviceCost);
    // Unlike the stats, which keep their value, an absent key resets this to an empty text.
    _birdseedTemplate = json.value("birdseedTemplate", std::string());
}

void BiscuitData::GetStats(std::vector<const WorkstationStat*>& stats) const {
    WorkstationData::GetStats(stats);
    stats.push_back(&_serviceCost);
}

void BiscuitData::SetRemoteData(const Remote::WorkStationRemoteData& remoteData) {
    WorkstationData::SetRemoteData(remoteData);
    // Works as for birdseed but looks for its own remote type, so birdseed data changes only the
    // common values here unless the types are related.
    if (const auto* remote = As<Remote::BiscuitRemoteData>(remoteData)) {
        if (AcceptCount(LogName(), "ServiceCost", remote->ServiceCost)) _serviceCost.Set(remote->ServiceCost);
    }
}

void BiscuitData::FillRemoteData(Remote::WorkStationRemoteData& remoteData) const {
    WorkstationData::FillRemoteData(remoteData);
    if (auto* remote = As<Remote::BiscuitRemoteData>(remoteData)) remote->ServiceCost = _serviceCost.Stat();
}

void BiscuitData::ReadDesignerData(const nlohmann::json& json, const WorkstationStatLookup& stats) {
    WorkstationData::ReadDesignerData(json, stats);
    ReadStat(json, "serviceCost", stats, _serviceCost);
}

// --- UtilityLockerData ---

void UtilityLockerData::GetStats(std::vector<const WorkstationStat*>& stats) const {
    WorkstationData::GetStats(stats);
    stats.push_back(&_equippingDuration);
}

void UtilityLockerData::ReadDesignerData(const nlohmann::json& json, const WorkstationStatLookup& stats) {
    WorkstationData::ReadDesignerData(json, stats);
    // Limited by name to 0.1 to 3600 seconds, so equipping cannot be instant.
    ReadStat(json, "equippingDuration", stats, _equippingDuration);
}

// --- CushionData ---

const char* CushionData::CushionTypeName(CushionType type) {
    switch (type) {
        case CushionType::Default:
            return "Default";
        case CushionType::Rodent:
            return "Rodent";
        case CushionType::Bird:
            return "Bird";
        case CushionType::Reptile:
            return "Reptile";
    }
    return "?";
}

namespace {

bool ToCushionType(int value, CushionData::CushionType& type) {
    // Remote data gives the type as a number. The bound 3 is tied to the four types, as is the
    // loop in ReadDesignerData, so a new type needs both extended.
    if (value < 0 || value > 3) return false;
    type = static_cast<CushionData::CushionType>(value);
    return true;
}

}  // namespace

const PercentageStat* CushionData::PatienceDecayPercentage() const {
    // Created on first use from the multiplier's address and then kept, so repeated calls return
    // the same pointer, as the cached stat list needs.
    if (!_patienceDecayPercentage)
        _patienceDecayPercentage = PercentageStat::ConvertToPercentageStat(&_patienceDecayMultiplier);
    return _patienceDecayPercentage.get();
}

int CushionData::GetSlots(CushionType type) const {
    for (const auto& entry : _cushionTypeData) {
        // A listed type has at least 1 slot and an unlisted one has 0: a Bird entry storing 0
        // gives 1, while no Bird entry at all gives 0. With duplicate entries the first counts.
        if (entry.Type == type) return std::max(1, entry.Slots->Stat());
    }
    return 0;
}

void CushionData::GetStats(std::vector<const WorkstationStat*>& stats) const {
    // Does not call the parent's version, so the general slots stat is left out and the slots per
    // cushion type stand in its place.
    for (const auto& entry : _cushionTypeData) stats.push_back(entry.Slots.get());
    stats.push_back(PatienceDecayPercentage());
}

void CushionData::SetRemoteData(const Remote::WorkStationRemoteData& remoteData) {
    const auto* remote = As<Remote::CushionRemoteData>(remoteData);
    // Every remote type must have a designer entry to take its stat data from; check before
    // changing anything, so a refused override leaves the level as it was.
    std::vector<std::pair<CushionType, const WorkstationStatData*>> types;
    if (remote) {
        for (const auto& entry : remote->CushionTypeList) {
            CushionType type{};
            if (!ToCushionType(entry.Type, type))
                throw std::out_of_range("cushion type " + std::to_string(entry.Type) + " does not exist");
            const WorkstationStatData* data = nullptr;
            // A separate flag is needed because a designer entry may exist with no stat data,
            // which leaves the pointer null just as a missing entry would.
            bool found = false;
            for (const auto& designer : _cushionTypeData) {
                if (designer.Type == type) {
                    data = designer.Slots->Data();
                    found = true;
                    break;
                }
            }
            if (!found)
                throw std::out_of_range(std::string("cushion type '") + CushionTypeName(type) +
                                        "' has no entry in the designer list of " + LogName());
            types.emplace_back(type, data);
        }
    }
    // From here on values change, so the checks that throw must stay above this call.
    WorkstationData::SetRemoteData(remoteData);
    if (!remote) {
        engine::Log::Error("[Workstations] " + LogName() +
                           ": remote data of another station kind; only the "
                           "common values were taken");
        return;
    }
    if (AcceptMultiplier(LogName(), "PatienceDecayMultiplier", remote->PatienceDecayMultiplier))
        _patienceDecayMultiplier.Set(remote->PatienceDecayMultiplier);
    std::vector<CushionTypeData> list;
    for (size_t i = 0; i < types.size(); ++i) {
        CushionTypeData entry;
        entry.Type = types[i].first;
        // One pair was added to types per remote entry, so index i means the same entry in both
        // lists. The new stat joins the remote count with the stat data of the matching designer
        // entry.
        entry.Slots = std::make_shared<IntStat>(remote->CushionTypeList[i].Slots, types[i].second);
        list.push_back(std::move(entry));
    }
    // Stats() may have handed out raw pointers to the old stats; holding on to them here keeps
    // those pointers from dangling.
    for (auto& old : _cushionTypeData) _replacedSlots.push_back(old.Slots);
    // The remote list replaces the old one entirely. If it names only Rodent, GetSlots gives 0 for
    // Bird afterwards.
    _cushionTypeData = std::move(list);
}

void CushionData::FillRemoteData(Remote::WorkStationRemoteData& remoteData) const {
    WorkstationData::FillRemoteData(remoteData);
    if (auto* remote = As<Remote::CushionRemoteData>(remoteData)) {
        remote->PatienceDecayMultiplier = _patienceDecayMultiplier.Multiplier();
        // Cleared first so that the remote object ends up with exactly the current entries, not
        // these added to any it came with.
        remote->CushionTypeList.clear();
        for (const auto& entry : _cushionTypeData)
            remote->CushionTypeList.push_back({static_cast<int>(entry.Type), entry.Slots->Stat()});
    }
}

void CushionData::ReadDesignerData(const nlohmann::json& json, const WorkstationStatLookup& stats) {
    WorkstationData::ReadDesignerData(json, stats);
    ReadStat(json, "patienceDecayMultiplier", stats, _patienceDecayMultiplier);
    if (auto it = json.find("cushionTypes"); it != json.end()) {
        if (!it->is_array()) Bad("'cushionTypes' must be a list of { \"type\", \"slots\" }");
        // A list in the JSON replaces the present entries instead of adding to them; without the
        // key they stay.
        _cushionTypeData.clear();
        for (const auto& entry : *it) {
            CushionTypeData data;
            // An entry without a type counts as Default, while an unknown name throws.
            const std::string name = entry.value("type", std::string("Default"));
            bool known = false;
            for (int t = 0; t <= 3; ++t) {
                if (name == CushionTypeName(static_cast<CushionType>(t))) {
                    data.Type = static_cast<CushionType>(t);
                    known = true;
                }
            }
            if (!known) Bad("'cushionTypes' names the unknown cushion type '" + name + "'");
            // The name "slots" brings the limit of 1 to 50 per cushion type, the same as for a
            // station's own slots.
            ReadStat(entry, "slots", stats, *data.Slots);
            _cushionTypeData.push_back(std::move(data));
        }
    }
}

}  // namespace Voredude::Gameplay::Workstations
