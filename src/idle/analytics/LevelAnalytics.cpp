/*
 * Gathers what happens between a level's begin and its end and sends it as analytics events. The
 * begin stores the level, the world, the chosen boosters and the start time; booster spends and an
 * accepted second chance are added while the level runs. A win, a defeat or a missed goal sends
 * the results and then calls CleanUp, which sets the index to -1, so that a further end event for
 * the same level is ignored.
 */
#include "idle/analytics/LevelAnalytics.h"

#include <algorithm>
#include <set>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/boosters/BoosterSaveData.h"
#include "economy/boosters/InGameBooster.h"
#include "economy/boosters/PreGameBooster.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/objectives/DefeatConditions.h"
#include "level/rules/objectives/Goals.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"

namespace Voredude::Idle::Analytics {

namespace Ev = Gameplay::Events;
using ZizivodiVuruv::AnalyticsParameter;

LevelAnalytics::LevelAnalytics() {
    _bus = ServiceLocator::GameServices::GetService<IEventManager>();
    if (!_bus) return;
    _bus->AddEventListener<Ev::LevelBeginEvent>(this, &LevelAnalytics::OnLevelStart);
    _bus->AddEventListener<Ev::SecondChanceAcceptedEvent>(this, &LevelAnalytics::OnSecondChanceAccepted);
    _bus->AddEventListener<Ev::LevelDefeatEvent>(this, &LevelAnalytics::OnLevelDefeat);
    _bus->AddEventListener<Ev::GoalNotReachedEvent>(this, &LevelAnalytics::OnGoalNotReached);
    _bus->AddEventListener<Ev::LevelWonEvent>(this, &LevelAnalytics::OnLevelVictory);
}

LevelAnalytics::~LevelAnalytics() {
    Dispose();
}

void LevelAnalytics::Dispose() {
    // Boosters are connected only from a begin heard on the bus, so without a bus there are no
    // connections to drop.
    if (!_bus) return;
    // Listeners are removed only from the bus they were added to, and only while the service
    // locator still returns it.
    if (ServiceLocator::GameServices::GetService<IEventManager>() == _bus) {
        _bus->RemoveEventListener<Ev::LevelBeginEvent>(this, &LevelAnalytics::OnLevelStart);
        _bus->RemoveEventListener<Ev::SecondChanceAcceptedEvent>(this,
                                                                 &LevelAnalytics::OnSecondChanceAccepted);
        _bus->RemoveEventListener<Ev::LevelDefeatEvent>(this, &LevelAnalytics::OnLevelDefeat);
        _bus->RemoveEventListener<Ev::GoalNotReachedEvent>(this, &LevelAnalytics::OnGoalNotReached);
        _bus->RemoveEventListener<Ev::LevelWonEvent>(this, &LevelAnalytics::OnLevelVictory);
    }
    _bus = nullptr;
    _boosterConnections.clear();
}

// Returns one name per id in the same order, because the caller pairs names with counts by
// position. For "freeze_time" and "freeze_all" the first becomes "freeze_ingame_boosters"; the
// second would give the same name and so becomes "freeze_all_ingame_boosters".
std::vector<std::string> LevelAnalytics::BoosterParameterNames(const std::vector<std::string>& boosterIds) {
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (const auto& id : boosterIds) {
        std::string name = id.substr(0, std::min<size_t>(6, id.size())) + "_ingame_boosters";
        if (taken.count(name)) name = id + "_ingame_boosters";
        taken.insert(name);
        names.push_back(name);
    }
    return names;
}

void LevelAnalytics::OnTryAgain() {
    EventInvoke(TryAgainEvent,
                {AnalyticsParameter("level", _levelIndex), AnalyticsParameter("world", _world)});
}

std::vector<AnalyticsParameter> LevelAnalytics::LevelParameters() const {
    return {AnalyticsParameter("level", _levelIndex), AnalyticsParameter("world", _world)};
}

void LevelAnalytics::OnLevelStart(Ev::LevelBeginEvent* e) {
    if (!e) return;
    // A level that was left without an end event still has its values here, so they are cleared
    // before the new ones are stored.
    CleanUp();
    _levelIndex = e->LevelIndex();
    _usedPreBoosters = e->SelectedPreGameBoosters();
    _levelStartTime = std::chrono::system_clock::now();
    // The begin names the active shop, the one whose level begins.
    _world = e->PetShopKey();

    auto started = LevelParameters();
    started.emplace_back("used_preGame_booster", !_usedPreBoosters.empty());
    EventInvoke(LevelBeginEvent, started);

    // Each id is followed by a comma and a space, the last one too: A and B give "A, B, ". With no
    // booster chosen the event is still sent, with an empty text.
    std::string chosen;
    for (auto* booster : _usedPreBoosters)
        if (booster) chosen += booster->ID() + ", ";
    auto boosters = LevelParameters();
    boosters.emplace_back("booster", chosen);
    EventInvoke(PreBoosterEvent, boosters);

    auto* save = ServiceLocator::GameServices::GetService<SaveService::ISaveService>();
    auto* saved = save && save->SaveData()
                      ? save->SaveData()->GetData<Voredude::Boosters::Save::BoosterSaveData>()
                      : nullptr;
    // The two begin events have already gone out; without the booster save only the counting of
    // in-game boosters is left out.
    if (!saved) return;
    for (auto* booster : saved->Boosters()) {
        if (!booster) continue;
        // A connection stays across levels. Connecting the same booster again at each begin would
        // count one spend several times.
        const bool listening = std::any_of(_boosterConnections.begin(), _boosterConnections.end(),
                                           [booster](const auto& entry) { return entry.first == booster; });
        if (!listening)
            _boosterConnections.emplace_back(
                booster, booster->OnAmountChanged.Connect(
                             [this, booster](int change) { OnBoosterUsed(booster, change); }));
        // CleanUp has emptied this list, so each in-game booster starts the level at zero. Other
        // boosters are listened to as well but get no counter.
        if (auto* inGame = dynamic_cast<Voredude::Boosters::InGameBooster*>(booster))
            _usedInGameBoosters.emplace_back(inGame, 0);
    }
}

void LevelAnalytics::OnBoosterUsed(Voredude::Boosters::Booster* booster, int change) {
    // A spend lowers the amount by one; a gain or a reset during the level is no use.
    if (change >= 0) return;
    // Each drop counts as one use, whatever its size. A booster without a counter matches nothing,
    // and neither does a spend between levels, when the list is empty.
    for (auto& [inGame, count] : _usedInGameBoosters)
        if (inGame == booster) ++count;
}

void LevelAnalytics::OnSecondChanceAccepted(Ev::SecondChanceAcceptedEvent*) {
    _usedSecondChance = true;
}

void LevelAnalytics::SendLevelFinished(bool victory, const Gameplay::PlayerGameplayStats& stats) {
    auto parameters = LevelParameters();
    parameters.emplace_back("used_preGame_booster", !_usedPreBoosters.empty());
    std::vector<std::string> ids;
    for (const auto& entry : _usedInGameBoosters) ids.push_back(entry.first->ID());
    const auto names = BoosterParameterNames(ids);
    // Names and counters share the same order, so index i joins each name to its own count.
    for (size_t i = 0; i < names.size(); ++i)
        parameters.emplace_back(names[i], _usedInGameBoosters[i].second);
    parameters.emplace_back("victory_condition", victory ? "victory" : "defeat");
    parameters.emplace_back("used_postDefeat_offer", _usedSecondChance);
    // The four coin sources are sent as one sum: 100 base, 20 heart, 10 smile and 5 booster coins
    // give 135.
    parameters.emplace_back(
        "cash_earned", stats.BaseCoins + stats.HeartBonusCoins + stats.SmileBonusCoins + stats.BoosterCoins);
    parameters.emplace_back("clients_attended", stats.ServedClients);
    parameters.emplace_back("stars_earned", stats.EarnedHearts);
    parameters.emplace_back("smiles_earned", stats.EarnedSmiles);
    parameters.emplace_back("missed_touches", stats.MissedTouches);
    // Wall-clock time since the begin, in seconds with a fraction, such as 90.5; time spent paused
    // is part of it.
    const std::chrono::duration<double> elapsed = std::chrono::system_clock::now() - _levelStartTime;
    parameters.emplace_back("conclusion_time", elapsed.count());
    EventInvoke(LevelEndEvent, parameters);
}

void LevelAnalytics::SendDefeatCondition(const std::string& condition) {
    auto parameters = LevelParameters();
    parameters.emplace_back("condition", condition);
    EventInvoke(DefeatConditionEvent, parameters);
}

// Lists the boosters used at least once, without their counts. The event is sent even when none
// was used, with an empty text.
void LevelAnalytics::SendInGameBoosters() {
    std::string used;
    for (const auto& [booster, count] : _usedInGameBoosters)
        if (count != 0) used += booster->ID() + ", ";
    auto parameters = LevelParameters();
    parameters.emplace_back("booster", used);
    EventInvoke(InGameBoosterEvent, parameters);
}

void LevelAnalytics::OnLevelVictory(Ev::LevelWonEvent* e) {
    // A negative index means that no level has begun or that its end was already sent. CleanUp has
    // to come last, since both sends read the state it erases.
    if (!e || _levelIndex < 0) return;
    SendLevelFinished(true, e->Stats());
    SendInGameBoosters();
    CleanUp();
}

void LevelAnalytics::OnLevelDefeat(Ev::LevelDefeatEvent* e) {
    if (!e || _levelIndex < 0) return;
    SendLevelFinished(false, e->Stats());
    // The class named by the condition's data; its own class name when it has no data.
    const auto* condition = e->DefeatCondition();
    // Without a condition the event still goes out, with an empty text.
    SendDefeatCondition(!condition ? std::string()
                        : condition->Data() && !condition->Data()->DefeatConditionType.empty()
                            ? condition->Data()->DefeatConditionType
                            : condition->TypeName());
    SendInGameBoosters();
    CleanUp();
}

// A missed goal is reported as a defeat, in the same steps as OnLevelDefeat; only the condition
// text comes from the goal instead.
void LevelAnalytics::OnGoalNotReached(Ev::GoalNotReachedEvent* e) {
    if (!e || _levelIndex < 0) return;
    SendLevelFinished(false, e->Stats());
    const auto* goal = e->Goal();
    SendDefeatCondition(!goal                                             ? std::string()
                        : goal->Data() && !goal->Data()->GoalType.empty() ? goal->Data()->GoalType
                                                                          : goal->TypeName());
    SendInGameBoosters();
    CleanUp();
}

// Leaves the booster connections in place for the next level. The start time is left too, as the
// next begin overwrites it.
void LevelAnalytics::CleanUp() {
    _usedInGameBoosters.clear();
    _usedPreBoosters.clear();
    _world.clear();
    _levelIndex = -1;
    _usedSecondChance = false;
}

}  // namespace Voredude::Idle::Analytics
