/*
 * Checks a level record against the known names and ranges, and builds the rule objects, clients
 * and price of a level from it. Validate returns the first problem it finds and changes nothing,
 * so the collection can use it at load time. The constructor runs it again before anything else,
 * because the later steps, Resolve above all, use the catalogues without testing their answers.
 * The builders come from the content, and the level end must be made before the client spawning,
 * which takes it by reference. The record and content are kept so that Rebuild can make the same
 * level afresh.
 */
#include "level/rules/levels/LevelState.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "economy/currencies/CurrencyProvider.h"
#include "engine/core/Log.h"
#include "level/pets/ServiceType.h"

namespace Voredude::Gameplay::Levels {

using namespace RemoteSerialization;

namespace {

constexpr std::array<const char*, 4> kGoals{"EarnCoins", "EarnSmiles", "EarnHearts", "ServeClients"};
constexpr std::array<const char*, 4> kDefeatConditions{"PetAnxious", "PetPatienceExhausted", "PetWish",
                                                       LevelState::kReturnOfTheOwner};
constexpr std::array<const char*, 2> kLevelEnds{"Time", "Clients"};
// CheckClients and Resolve must both skip this name. If only the check did, Resolve could put a
// null service into the pet's list.
constexpr const char* kIgnoredService = "perch";
// Generous bounds that keep a tuning typo from making a level of days or millions.
constexpr int kMaxSeconds = 86400;
constexpr int kMaxAmount = 1000000;

// The match is exact, so a goal type "earncoins" is unknown, although the member names of a record
// match without regard to case.
template <size_t N>
bool OneOf(const std::array<const char*, N>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(), [&name](const char* n) { return name == n; });
}

// Both bounds are allowed values. No result means the value is in range, which lets callers return
// the error straight from an if.
std::optional<LevelRecordError> CheckRange(const std::string& field, long long value, long long min,
                                           long long max) {
    if (value < min || value > max) {
        return LevelRecordError{field, std::to_string(value),
                                "must lie between " + std::to_string(min) + " and " + std::to_string(max)};
    }
    return std::nullopt;
}

// A service is matched by address, so the shop's list must hold the same objects that the
// FindService catalogue returns. Null entries in the list are tolerated.
bool ShopPerforms(const std::vector<const Gameplay::ServiceType*>& performed,
                  const Gameplay::ServiceType& type) {
    if (type.IsWishService()) return true;
    if (type.IsRandom()) {
        return std::any_of(performed.begin(), performed.end(), [](const Gameplay::ServiceType* each) {
            return each && each->CanBeRandomlyAssigned();
        });
    }
    return std::find(performed.begin(), performed.end(), &type) != performed.end();
}

std::optional<LevelRecordError> CheckClients(const std::string& field,
                                             const std::vector<ClientSpecsData>& clients,
                                             const LevelContent& content) {
    for (size_t i = 0; i < clients.size(); ++i) {
        const auto& client = clients[i];
        std::string at = field + "[" + std::to_string(i) + "]";
        if (auto e = CheckRange(at + ".SpawnTime", client.SpawnTime, 0, kMaxSeconds)) return e;
        // Equal times are allowed and form clients that come together: 0, 0, 5 passes, while 0, 5,
        // 4 fails at index 2. The one-burst test in Validate relies on this order.
        if (i > 0 && client.SpawnTime < clients[i - 1].SpawnTime) {
            return LevelRecordError{at + ".SpawnTime", std::to_string(client.SpawnTime),
                                    "spawn times must not decrease"};
        }
        if (!content.FindBreed)
            return LevelRecordError{at + ".PetBreed", client.PetBreed, "no breed catalogue"};
        if (!content.FindBreed(client.PetBreed)) {
            return LevelRecordError{at + ".PetBreed", client.PetBreed, "unknown breed"};
        }
        for (size_t s = 0; s < client.PetServices.size(); ++s) {
            const auto& service = client.PetServices[s];
            if (service == kIgnoredService) continue;
            std::string serviceField = at + ".PetServices[" + std::to_string(s) + "]";
            if (!content.FindService) return LevelRecordError{serviceField, service, "no service catalogue"};
            const auto* type = content.FindService(service);
            if (!type) return LevelRecordError{serviceField, service, "unknown service"};
            // Without a ShopServices list any known service passes. An empty list is a different
            // case: it lets through only wish services.
            if (content.ShopServices && !ShopPerforms(*content.ShopServices, *type))
                return LevelRecordError{serviceField, service, "no station of the pet shop performs it"};
        }
    }
    return std::nullopt;
}

// Expects clients that passed CheckClients. It calls the catalogues unguarded, and calling an
// empty std::function throws. The specs store the returned pointers, so the catalogue objects must
// outlive the level.
std::vector<ClientSpecs> Resolve(const std::vector<ClientSpecsData>& clients, const LevelContent& content) {
    std::vector<ClientSpecs> specs;
    specs.reserve(clients.size());
    for (const auto& client : clients) {
        ClientSpecs spec;
        spec._rawData = client;
        spec.PetBreed = content.FindBreed(client.PetBreed);
        std::vector<const Gameplay::ServiceType*> services;
        for (const auto& service : client.PetServices) {
            if (service == kIgnoredService) continue;
            services.push_back(content.FindService(service));
        }
        spec.PetServices = Services::ServiceCollection(std::move(services));
        spec.SpawnTime = client.SpawnTime;
        spec.WillShop = client.WillShop;
        specs.push_back(std::move(spec));
    }
    return specs;
}

}  // namespace

// The base class is built first, so the message is put together from the whole error before the
// move empties it into the member.
InvalidLevelRecordException::InvalidLevelRecordException(LevelRecordError error)
    : std::runtime_error("field '" + error.Field + "' has '" + error.Value + "': " + error.Reason),
      _error(std::move(error)) {}

// Unknown defeat conditions are not reported here, because the constructor leaves them out instead
// of rejecting the record.
std::optional<LevelRecordError> LevelState::Validate(const RemoteSerialization::SerializedLevelData& data,
                                                     const LevelContent& content) {
    const auto& spawning = data.ClientSpawning;
    // This comes first because the loop test further down calls back() on the list, which is
    // undefined when it is empty.
    if (spawning.ClientDataList.empty()) {
        return LevelRecordError{"ClientSpawning.ClientDataList", "[]", "a level needs at least one client"};
    }
    // The finite test is needed as its own step: NaN compares false with both bounds and would
    // pass them.
    if (!std::isfinite(spawning.BurstSpawnInterval) || spawning.BurstSpawnInterval < 0 ||
        spawning.BurstSpawnInterval > 3600) {
        return LevelRecordError{"ClientSpawning.BurstSpawnInterval",
                                std::to_string(spawning.BurstSpawnInterval), "must lie between 0 and 3600"};
    }
    if (auto e = CheckRange("ClientSpawning.TimeBetweenLoops", spawning.TimeBetweenLoops, 0, 3600)) return e;
    if (auto e = CheckClients("ClientSpawning.ClientDataList", spawning.ClientDataList, content)) return e;
    // The spawning goes through its bursts again and again: a loop that takes no time at all
    // would spawn a burst every frame.
    const bool oneBurst = spawning.ClientDataList.back().SpawnTime == 0;
    // Spawn times start at 0 or later and never decrease, so a last time of 0 means all are 0. A
    // single client with SpawnTime 0 and TimeBetweenLoops 0 is rejected even with an interval of
    // 2.5; two such clients with that interval pass.
    if (oneBurst && spawning.TimeBetweenLoops == 0 &&
        (spawning.BurstSpawnInterval == 0 || spawning.ClientDataList.size() == 1)) {
        return LevelRecordError{
            "ClientSpawning", "every SpawnTime, BurstSpawnInterval and TimeBetweenLoops 0",
            "a loop of the spawning would take no time, so clients would come every frame"};
    }
    if (!OneOf(kGoals, data.Goal.Type)) return LevelRecordError{"Goal.Type", data.Goal.Type, "unknown goal"};
    if (auto e = CheckRange("Goal.Amount", data.Goal.Amount, 1, kMaxAmount)) return e;
    if (!OneOf(kLevelEnds, data.LevelEnd.Type)) {
        return LevelRecordError{"LevelEnd.Type", data.LevelEnd.Type, "unknown level end"};
    }
    // The upper bound depends on the type checked just before: 100000 is accepted for "Clients"
    // but is over the 86400 seconds allowed for "Time".
    if (auto e = CheckRange("LevelEnd.Amount", data.LevelEnd.Amount, 1,
                            data.LevelEnd.Type == "Time" ? kMaxSeconds : kMaxAmount)) {
        return e;
    }
    if (data.SecondChance) {
        const auto& chance = *data.SecondChance;
        for (const auto& [id, amount] : chance.Cost) {
            // A missing currency catalogue makes each currency unknown. A record with a price that
            // passes therefore proves that FindCurrency is set, and the constructor calls it
            // without a test.
            const auto* currency = content.FindCurrency ? content.FindCurrency(id) : nullptr;
            if (!currency)
                return LevelRecordError{"SecondChance.Cost." + id, std::to_string(amount),
                                        "unknown currency"};
            if (auto e = CheckRange("SecondChance.Cost." + id, amount, 0, kMaxAmount)) return e;
        }
        if (auto e = CheckRange("SecondChance.BonusClients", chance.BonusClients, 0, kMaxAmount)) return e;
        if (auto e = CheckRange("SecondChance.BonusTime", chance.BonusTime, 0, kMaxSeconds)) return e;
        // The second chance's list may be empty, unlike the main one; its loop then finds nothing
        // to reject.
        if (auto e = CheckClients("SecondChance.ClientDataList", chance.ClientDataList, content)) return e;
    }
    return std::nullopt;
}

LevelState::LevelState(int levelIndex, RemoteSerialization::SerializedLevelData data,
                       const LevelContent& content)
    : _levelIndex(levelIndex), _serializedLevelData(std::move(data)), _content(content) {
    // Nothing is built before this check, so a rejected record never reaches a builder.
    if (auto error = Validate(_serializedLevelData, _content)) throw InvalidLevelRecordException(*error);
    const auto& record = _serializedLevelData;

    // Rules: level end, goal, defeat conditions (the owner's return always among them).
    _levelEndFirstChance = record.LevelEnd.Amount;
    if (record.SecondChance) {
        // The bonus has to be in the unit of the level end, so only one of the two is used. With
        // type "Time", a BonusTime of 30 gives 30 and BonusClients is ignored.
        _levelEndSecondChance = record.LevelEnd.Type == "Time" ? record.SecondChance->BonusTime
                                                               : record.SecondChance->BonusClients;
    }
    if (_content.MakeLevelEnd) {
        _levelEnd = _content.MakeLevelEnd(record.LevelEnd.Type, _levelEndFirstChance, _levelEndSecondChance);
    }
    if (_content.MakeGoal) _goal = _content.MakeGoal(record.Goal.Type, record.Goal.Amount);
    // An unknown condition only makes the level easier: it is left out, as designers expect.
    for (const auto& name : record.DefeatConditions) {
        if (!OneOf(kDefeatConditions, name)) {
            engine::Log::Error("Could not find deserialize defeat condition '" + name + "'");
            continue;
        }
        _defeatConditionNames.push_back(name);
    }
    // The owner's return is added only when the record does not list it, so it is not doubled.
    // Otherwise it goes last, after the record's own conditions.
    if (std::find(_defeatConditionNames.begin(), _defeatConditionNames.end(), kReturnOfTheOwner) ==
        _defeatConditionNames.end()) {
        _defeatConditionNames.emplace_back(kReturnOfTheOwner);
    }
    if (_content.MakeDefeatCondition) {
        for (const auto& name : _defeatConditionNames) {
            // A builder may answer null for a condition. Its name then stays in the name list
            // without an object, so the two lists can differ in length.
            if (auto condition = _content.MakeDefeatCondition(name))
                _defeatConditions.push_back(std::move(condition));
        }
    }

    // Clients, their spawning and the servicing behaviour.
    _firstChanceClientData = Resolve(record.ClientSpawning.ClientDataList, _content);
    if (record.SecondChance) _secondChanceClientData = Resolve(record.SecondChance->ClientDataList, _content);
    // The spawning takes the level end by reference, so without a level end there is no spawning
    // either, and CanOfferSecondChance then answers false.
    if (_levelEnd && _content.MakeClientSpawning) {
        _clientSpawningBehaviour =
            _content.MakeClientSpawning(*_levelEnd, _firstChanceClientData, _secondChanceClientData,
                                        record.ClientSpawning.BurstSpawnInterval,
                                        static_cast<float>(record.ClientSpawning.TimeBetweenLoops));
    }
    if (_content.MakeServicingBehaviour) _servicingBehaviour = _content.MakeServicingBehaviour();

    // The price of the second chance, in the order of the record.
    if (record.SecondChance) {
        std::vector<Currencies::Cost::Data> entries;
        for (const auto& [id, amount] : record.SecondChance->Cost)
            entries.push_back({_content.FindCurrency(id), amount});
        _secondChanceCost = std::make_unique<Currencies::Cost>(std::move(entries));
    }
}

// Starts again from the stored record, so nothing that changed in the rule objects carries over.
// The constructor validates again and throws if the catalogues no longer accept the record.
std::shared_ptr<LevelState> LevelState::Rebuild() const {
    return std::make_shared<LevelState>(_levelIndex, _serializedLevelData, _content);
}

bool LevelState::CanOfferSecondChance() const {
    if (!HasSecondChance()) return false;
    // Without a spawning or without the content's test the answer is no, even if the record has a
    // second chance.
    if (!_clientSpawningBehaviour || !_content.CanOfferSecondChance) return false;
    return _content.CanOfferSecondChance(*_clientSpawningBehaviour);
}

}  // namespace Voredude::Gameplay::Levels
