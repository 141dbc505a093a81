/*
 * Turns game events into counter changes for the concrete achievement kinds. A kind is built by
 * its FromJson, which RegisterAchievementKinds hands to the asset registry; it then subscribes in
 * AddEventListeners and counts in its handlers. The handlers ask IsValidPetShop before touching
 * the counter, then either add through Advance, which stops once the tiers are claimed, or
 * overwrite through SetProgress, which does not. Events arrive over the bus, except booster uses,
 * which come from a signal on the booster's save entry. Levels and station upgrades are recounted
 * from save modules rather than added up.
 */
#include "narrative/achievements/AchievementKinds.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/boosters/Booster.h"
#include "economy/boosters/BoosterSaveData.h"
#include "engine/bundles/AssetTypeRegistry.h"
#include "engine/core/Log.h"
#include "level/equipment/ReptileGloves.h"
#include "level/pets/Pet.h"
#include "level/pets/PetBreedProvider.h"
#include "level/rules/clients/Client.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/rules/events/InteractionEvents.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/events/UpgradeEvents.h"
#include "level/rules/levels/LevelState.h"
#include "level/rules/objectives/DefeatConditionKinds.h"
#include "level/rules/pets/services/ServiceTypeProvider.h"
#include "level/workstations/save/WorkstationSaveData.h"
#include "narrative/achievements/AchievementPetShops.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"

namespace Voredude::Achievements {

namespace {

// Gives null when the save service is not registered or has no save data yet, so callers test the
// result before use.
template <typename T>
T* SaveModule() {
    auto* save = ServiceLocator::GameServices::GetService<SaveService::ISaveService>();
    return save && save->SaveData() ? save->SaveData()->GetData<T>() : nullptr;
}

std::string ActivePetShopKey() {
    return AchievementPetShops::ActivePetShopKey();
}

// A missing field, a value that is not a string and an empty string are treated alike, which makes
// a kind fail at load rather than silently count nothing. The id is read from the raw JSON because
// the helper does not see the achievement object.
std::string RequiredText(const nlohmann::json& data, const char* field) {
    auto it = data.find(field);
    if (it == data.end() || !it->is_string() || it->get<std::string>().empty())
        throw std::runtime_error("achievement '" + data.value("id", std::string()) + "': no \"" + field +
                                 "\"");
    return it->get<std::string>();
}

// Only the presence of a non-empty list is checked here, not the names in it; an element that is
// not a string makes the conversion throw. The names are resolved in BreedMatches when an event
// arrives.
std::vector<std::string> Breeds(const nlohmann::json& data) {
    auto it = data.find("petBreeds");
    if (it == data.end() || !it->is_array() || it->empty())
        throw std::runtime_error("achievement '" + data.value("id", std::string()) + "': no \"petBreeds\"");
    return it->get<std::vector<std::string>>();
}

// How many entries of the list name the very breed of the pet.
int BreedMatches(const std::vector<std::string>& breeds, const Gameplay::Pets::Pet* pet) {
    // Leaving early for a pet without a breed keeps a failed name lookup from being taken for a
    // match.
    if (!pet || !pet->Breed()) return 0;
    int matches = 0;
    for (const auto& name : breeds)
        if (Gameplay::Pets::PetBreedProvider::GetBreed(name) == pet->Breed()) ++matches;
    return matches;
}

// The null test comes first so that an event without a service type never matches, whatever the
// lookup gives for the key.
bool IsService(const std::string& key, const Gameplay::ServiceType* serviceType) {
    return serviceType && Gameplay::Services::ServiceTypeProvider::GetService(key) == serviceType;
}

// The separator goes before every item but the first, so "a" and "b" joined with ", " give "a, b",
// and an empty list gives an empty text.
std::string Joined(const std::vector<std::string>& items, const char* separator) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) text += (i ? separator : "") + items[i];
    return text;
}

// The classes an equipment achievement can name, with their test.
using EquipmentTest = bool (*)(Gameplay::IEquipment*);
// Returns null for an unknown name, which FromJson uses to refuse the data. A new equipment class
// needs a branch here before designers can name it. The tests use dynamic_cast, so a null pointer
// simply fails them.
EquipmentTest EquipmentClass(const std::string& className) {
    if (className == "ReptileGloves")
        return [](Gameplay::IEquipment* e) { return dynamic_cast<Gameplay::ReptileGloves*>(e) != nullptr; };
    return nullptr;
}

}  // namespace

// Generates both overrides from one event and one handler, so the removal names exactly the pair
// that was added. The base is called first when joining, so the bus is already stored when an
// event can arrive, and last when leaving, so it is still there until the handler is gone.
#define ACHIEVEMENT_LISTENS(Kind, Event, Handler)                          \
    void Kind::AddEventListeners(IEventManager& eventManager) {            \
        Achievement::AddEventListeners(eventManager);                      \
        eventManager.AddEventListener<Ev::Event>(this, &Kind::Handler);    \
    }                                                                      \
    void Kind::RemoveEventListeners(IEventManager& eventManager) {         \
        eventManager.RemoveEventListener<Ev::Event>(this, &Kind::Handler); \
        Achievement::RemoveEventListeners(eventManager);                   \
    }

// Kinds that share an event, such as those on LevelWonEvent, differ only in what their handlers
// make of it. A handler's parameter must point to the event type named in its row.
ACHIEVEMENT_LISTENS(CleaningAchievement, CleaningTaskCompletedEvent, HandleCleaningTaskCompleted)
ACHIEVEMENT_LISTENS(DefeatConditionAchievement, LevelWonEvent, HandleLevelWon)
ACHIEVEMENT_LISTENS(EquipmentAchievement, EquippingTaskCompletedEvent, HandleEquippingTaskCompleted)
ACHIEVEMENT_LISTENS(LevelEndCoinsAchievement, LevelWonEvent, HandleLevelWon)
ACHIEVEMENT_LISTENS(LevelEndSmilesAchievement, LevelWonEvent, HandleLevelWon)
ACHIEVEMENT_LISTENS(LevelEndStarsAchievement, LevelWonEvent, HandleLevelWon)
ACHIEVEMENT_LISTENS(LevelsAchievement, LevelWonEvent, HandleLevelWon)
ACHIEVEMENT_LISTENS(PetBreedAchievement, ServiceFinishedEvent, HandleServiceFinished)
ACHIEVEMENT_LISTENS(PetBreedAndStationAchievement, StationFinishedEvent, HandleStationFinished)
ACHIEVEMENT_LISTENS(ShoppingAchievement, ShoppingFinishedEvent, HandleShoppingFinished)
ACHIEVEMENT_LISTENS(StationAchievement, StationFinishedEvent, HandleStationFinished)
ACHIEVEMENT_LISTENS(UpgradeStationsAchievement, UpgradeClaimedEvent, HandleUpgradeClaimed)
#undef ACHIEVEMENT_LISTENS

void WinComboAchievement::AddEventListeners(IEventManager& eventManager) {
    // Written out because the macro above takes a single event. The three subscriptions must stay
    // in step with the three removals below; one left behind would keep calling into an
    // achievement that has left the bus.
    Achievement::AddEventListeners(eventManager);
    eventManager.AddEventListener<Ev::LevelWonEvent>(this, &WinComboAchievement::HandleLevelWon);
    eventManager.AddEventListener<Ev::GoalNotReachedEvent>(this, &WinComboAchievement::HandleGoalNotReached);
    eventManager.AddEventListener<Ev::LevelDefeatEvent>(this, &WinComboAchievement::HandleLevelDefeat);
}
void WinComboAchievement::RemoveEventListeners(IEventManager& eventManager) {
    eventManager.RemoveEventListener<Ev::LevelWonEvent>(this, &WinComboAchievement::HandleLevelWon);
    eventManager.RemoveEventListener<Ev::GoalNotReachedEvent>(this,
                                                              &WinComboAchievement::HandleGoalNotReached);
    eventManager.RemoveEventListener<Ev::LevelDefeatEvent>(this, &WinComboAchievement::HandleLevelDefeat);
    Achievement::RemoveEventListeners(eventManager);
}

// Listens to the booster itself instead of the bus, so the save data has to be loaded before this
// runs. If the booster is not found the error is logged and the achievement stays on the bus
// without counting anything; there is no later retry.
void BoosterAchievement::AddEventListeners(IEventManager& eventManager) {
    Achievement::AddEventListeners(eventManager);
    auto* boosters = SaveModule<Voredude::Boosters::Save::BoosterSaveData>();
    auto* booster = boosters ? boosters->GetBooster(_booster) : nullptr;
    if (!booster) {
        engine::Log::Error("[AchievementSystem] Achievement '" + GetId() + "' counts the uses of booster '" +
                           _booster + "', which the game does not have");
        return;
    }
    // The lambda holds a bare this pointer. The connection is kept in a member so that
    // RemoveEventListeners can cut it.
    _amountChanged = booster->OnAmountChanged.Connect([this](int change) { HandleAmountChanged(change); });
}
void BoosterAchievement::RemoveEventListeners(IEventManager& eventManager) {
    _amountChanged.Disconnect();
    Achievement::RemoveEventListeners(eventManager);
}
std::string BoosterAchievement::ToString() const {
    return Achievement::ToString() + ", Booster: " + _booster;
}
void BoosterAchievement::HandleAmountChanged(int change) {
    // Only a falling amount is a use: a change of -2 advances the counter by 2, while a gain of 5
    // is ignored.
    if (change < 0 && IsValidPetShop()) Advance(-change);
}

// One event is one unit; the event's content is not looked at, so the parameter stays unnamed.
void CleaningAchievement::HandleCleaningTaskCompleted(Ev::CleaningTaskCompletedEvent*) {
    if (IsValidPetShop()) Advance(1);
}

void DefeatConditionAchievement::HandleLevelWon(Ev::LevelWonEvent* e) {
    if (!IsValidPetShop() || !e || !e->LevelState()) return;
    // A won level counts once if it had at least one defeat condition other than ReturnOfTheOwner.
    // The return after the first hit keeps a level with three such conditions from counting three
    // times; empty slots in the list are skipped.
    for (const auto& condition : e->LevelState()->DefeatConditions())
        if (condition && !dynamic_cast<Gameplay::Goals::ReturnOfTheOwner*>(condition.get())) {
            Advance(1);
            return;
        }
}

std::string EquipmentAchievement::ToString() const {
    return Achievement::ToString() + ", Equipment: " + _equipment;
}
void EquipmentAchievement::HandleEquippingTaskCompleted(Ev::EquippingTaskCompletedEvent* e) {
    auto test = EquipmentClass(_equipment);
    // The order matters: the event and the test must be known to be non-null before the test is
    // called with the equipment.
    if (IsValidPetShop() && e && test && test(e->Equipment())) Advance(1);
}

void LevelEndCoinsAchievement::HandleLevelWon(Ev::LevelWonEvent* e) {
    // Adds the amount earned, not the number of wins: levels paying 120 and 80 coins move the
    // counter by 200. The smiles and stars kinds below work the same way.
    if (IsValidPetShop() && e) Advance(e->EarnedCoins());
}
void LevelEndSmilesAchievement::HandleLevelWon(Ev::LevelWonEvent* e) {
    if (IsValidPetShop() && e) Advance(e->EarnedSmiles());
}
void LevelEndStarsAchievement::HandleLevelWon(Ev::LevelWonEvent* e) {
    if (IsValidPetShop() && e) Advance(e->EarnedStars());
}

// Overwrites the counter with a figure derived from the active shop's save entry instead of adding
// one.
void LevelsAchievement::HandleLevelWon(Ev::LevelWonEvent*) {
    if (!IsValidPetShop()) return;
    auto* shops = SaveModule<SaveService::PetShopSaveData>();
    const std::string key = ActivePetShopKey();
    // Without save data or an active shop the counter keeps its old value rather than dropping to
    // a wrong one.
    if (!shops || key.empty()) return;
    // The result depends on what the save holds when the event is handled: 4 stored levels give 5.
    // Moving the update of LevelsCompleted to before or after this event would shift the counter
    // by one.
    SetProgress(shops->GetData(key).LevelsCompleted + 1);
}

std::string PetBreedAchievement::ToString() const {
    return Achievement::ToString() + ", Breeds:\n" + Joined(_petBreeds, ",\n");
}
void PetBreedAchievement::HandleServiceFinished(Ev::ServiceFinishedEvent* e) {
    if (!IsValidPetShop() || !e || !e->Client()) return;
    const int matches = BreedMatches(_petBreeds, e->Client()->Pet());
    // A breed listed twice in the data counts twice. Advancing in single steps announces each one
    // separately, and Advance checks for completion again at every step.
    for (int i = 0; i < matches; ++i) Advance(1);
}

std::string PetBreedAndStationAchievement::ToString() const {
    return Achievement::ToString() + ", Breeds: " + Joined(_petBreeds, ", ") +
           ", ServiceType: " + _serviceType;
}
void PetBreedAndStationAchievement::HandleStationFinished(Ev::StationFinishedEvent* e) {
    if (!IsValidPetShop() || !e || !IsService(_serviceType, e->ServiceType())) return;
    // Unlike PetBreedAchievement, any number of matches is worth one unit, so a breed listed twice
    // does not count double here.
    if (BreedMatches(_petBreeds, e->Pet()) > 0) Advance(1);
}

void ShoppingAchievement::HandleShoppingFinished(Ev::ShoppingFinishedEvent*) {
    if (IsValidPetShop()) Advance(1);
}

std::string StationAchievement::ToString() const {
    return Achievement::ToString() + ", ServiceType: " + _serviceType;
}
void StationAchievement::HandleStationFinished(Ev::StationFinishedEvent* e) {
    // The service type is looked up by key at each event and compared with the one the station
    // reports; other stations leave the counter alone.
    if (IsValidPetShop() && e && IsService(_serviceType, e->ServiceType())) Advance(1);
}

// Recounts the stations instead of adding one, so a second upgrade of the same station does not
// raise the counter. The new level must already be in WorkstationSaveData when this event is sent,
// or the count lags behind.
void UpgradeStationsAchievement::HandleUpgradeClaimed(Ev::UpgradeClaimedEvent*) {
    if (!IsValidPetShop()) return;
    auto* stations = SaveModule<Gameplay::Save::WorkstationSaveData>();
    const std::string key = ActivePetShopKey();
    if (!stations || key.empty()) return;
    int upgraded = 0;
    // Entries at level 0 are skipped because GetWorkstationLevel creates them on a mere lookup.
    // Levels 0, 1 and 3 in the active shop give 2; entries of other shops are not counted.
    for (const auto& entry : stations->GetData())
        if (entry.PetShopKey == key && entry.Level > 0) ++upgraded;
    SetProgress(upgraded);
}

// The counter is the current run of wins: two wins, a defeat and another win leave it at 1. Tiers
// already claimed stay claimed, as a reset touches only the counter.
void WinComboAchievement::HandleLevelWon(Ev::LevelWonEvent*) {
    if (IsValidPetShop()) Advance(1);
}
void WinComboAchievement::HandleGoalNotReached(Ev::GoalNotReachedEvent*) {
    // SetProgress works even when all tiers are claimed and announces the zero even if the counter
    // was zero already, so the reset reaches the save.
    if (IsValidPetShop()) SetProgress(0);
}
void WinComboAchievement::HandleLevelDefeat(Ev::LevelDefeatEvent*) {
    if (IsValidPetShop()) SetProgress(0);
}

// For kinds without fields of their own. If ReadBase throws, the shared pointer frees the
// half-read object and the caller gets no achievement.
#define ACHIEVEMENT_READER(Kind)                                       \
    std::shared_ptr<Kind> Kind::FromJson(const nlohmann::json& data) { \
        auto achievement = std::make_shared<Kind>();                   \
        achievement->ReadBase(data);                                   \
        return achievement;                                            \
    }
ACHIEVEMENT_READER(CleaningAchievement)
ACHIEVEMENT_READER(DefeatConditionAchievement)
ACHIEVEMENT_READER(LevelEndCoinsAchievement)
ACHIEVEMENT_READER(LevelEndSmilesAchievement)
ACHIEVEMENT_READER(LevelEndStarsAchievement)
ACHIEVEMENT_READER(LevelsAchievement)
ACHIEVEMENT_READER(ShoppingAchievement)
ACHIEVEMENT_READER(UpgradeStationsAchievement)
ACHIEVEMENT_READER(WinComboAchievement)
#undef ACHIEVEMENT_READER

std::shared_ptr<BoosterAchievement> BoosterAchievement::FromJson(const nlohmann::json& data) {
    auto achievement = std::make_shared<BoosterAchievement>();
    achievement->ReadBase(data);
    // Only checked for being present; whether such a booster exists is found out in
    // AddEventListeners, which logs an error instead of throwing.
    achievement->_booster = RequiredText(data, "booster");
    return achievement;
}

std::shared_ptr<EquipmentAchievement> EquipmentAchievement::FromJson(const nlohmann::json& data) {
    auto achievement = std::make_shared<EquipmentAchievement>();
    achievement->ReadBase(data);
    achievement->_equipment = RequiredText(data, "equipment");
    // Refused at load because the handler would otherwise find no test and the counter would never
    // move. ReadBase has already run, so GetId() can name the culprit.
    if (!EquipmentClass(achievement->_equipment))
        throw std::runtime_error("achievement '" + achievement->GetId() + "': unknown equipment class '" +
                                 achievement->_equipment + "'");
    return achievement;
}

std::shared_ptr<PetBreedAchievement> PetBreedAchievement::FromJson(const nlohmann::json& data) {
    auto achievement = std::make_shared<PetBreedAchievement>();
    achievement->ReadBase(data);
    achievement->_petBreeds = Breeds(data);
    return achievement;
}

std::shared_ptr<PetBreedAndStationAchievement> PetBreedAndStationAchievement::FromJson(
    const nlohmann::json& data) {
    auto achievement = std::make_shared<PetBreedAndStationAchievement>();
    achievement->ReadBase(data);
    achievement->_petBreeds = Breeds(data);
    // The key is kept as text and resolved when a station finishes, so reading the data does not
    // depend on the service types being available.
    achievement->_serviceType = RequiredText(data, "serviceType");
    return achievement;
}

std::shared_ptr<StationAchievement> StationAchievement::FromJson(const nlohmann::json& data) {
    auto achievement = std::make_shared<StationAchievement>();
    achievement->ReadBase(data);
    achievement->_serviceType = RequiredText(data, "serviceType");
    return achievement;
}

// Has to run before achievement assets are read, since it is what ties a type name to its reader.
// A new kind needs a line here as well as its own FromJson.
void RegisterAchievementKinds() {
// The class name itself becomes the registered type name, so renaming a class also changes the
// name the registry knows it by.
#define KIND(Kind) \
    engine::RegisterJsonAssetType<Kind>(#Kind, [](const nlohmann::json& j) { return Kind::FromJson(j); })
    KIND(BoosterAchievement);
    KIND(CleaningAchievement);
    KIND(DefeatConditionAchievement);
    KIND(EquipmentAchievement);
    KIND(LevelEndCoinsAchievement);
    KIND(LevelEndSmilesAchievement);
    KIND(LevelEndStarsAchievement);
    KIND(LevelsAchievement);
    KIND(PetBreedAchievement);
    KIND(PetBreedAndStationAchievement);
    KIND(ShoppingAchievement);
    KIND(StationAchievement);
    KIND(UpgradeStationsAchievement);
    KIND(WinComboAchievement);
#undef KIND
}

}  // namespace Voredude::Achievements
