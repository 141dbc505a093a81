/*
 * Runs the end of one level as a small state machine. Begin connects the goal, the defeat
 * conditions and the two end events; EndLevel then chooses between won, a second-chance offer and
 * goal missed; Stop undoes what Begin set up. Fulfilling the goal only dispatches an event, and
 * the win is reported once the clients are over or the time has ended. Reporting an outcome does
 * not leave the level: it stays in progress until Stop runs.
 */
#include "level/rules/objectives/ObjectiveManager.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/levels/LevelState.h"
#include "level/rules/objectives/DefeatConditions.h"
#include "level/rules/objectives/Goals.h"
#include "level/rules/objectives/IPostDefeatOfferDisplayer.h"
#include "level/rules/pets/IPetFactory.h"

namespace Voredude::Gameplay::Goals {

using namespace Events;

// The connections and event listeners refer to this object, so they must be gone before it is.
// Stop also reads the current level, which therefore has to be alive still if this is destroyed
// mid-level.
ObjectiveManager::~ObjectiveManager() {
    if (_inProgress) Stop();
}

void ObjectiveManager::Setup(IPostDefeatOfferDisplayer* postDefeatOfferDisplayer,
                             Clients::IClientProvider* clientProvider, Pets::IPetProvider* petProvider) {
    _postDefeatOfferDisplayer = postDefeatOfferDisplayer;
    _clientProvider = clientProvider;
    _petProvider = petProvider;
}

void ObjectiveManager::Begin(const Levels::LevelState& level, Playing::Player* player) {
    // Without this, a second Begin would leave the former level's goal and conditions set up and
    // connected.
    if (_inProgress) Stop();
    // Only the address is kept, so the level state must outlive the run up to Stop.
    _currentLevel = &level;
    _hasOfferedSecondChance = false;
    _offerPending = false;
    _inProgress = true;
    if (Goal* goal = level.Goal()) {
        // Connected before the goal's Setup, so a goal fulfilled during Setup is still announced.
        _connections.push_back(goal->OnFulfilled.Connect([](Goal*) {
            if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>())
                events->DispatchEvent(GoalFulfilledEvent());
        }));
        goal->Setup(player);
    }
    for (const auto& condition : level.DefeatConditions()) {
        if (!condition) continue;
        condition->Setup();
        _connections.push_back(condition->OnDefeat().Connect([this](IDefeatCondition* met) {
            // Only the progress flag is checked, so a condition met while an offer is open is
            // reported too.
            if (_inProgress) _onDefeated(met);
        }));
    }
    if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>()) {
        events->AddEventListener<ClientsOverEvent>(this, &ObjectiveManager::HandleClientsOver);
        events->AddEventListener<TimeEndedEvent>(this, &ObjectiveManager::HandleTimeEnded);
    }
}

void ObjectiveManager::Stop() {
    // Disconnecting comes first so that nothing the goal or conditions emit while being disposed
    // counts as an outcome.
    for (auto& connection : _connections) connection.Disconnect();
    _connections.clear();
    if (_currentLevel) {
        if (Goal* goal = _currentLevel->Goal()) goal->Dispose();
        for (const auto& condition : _currentLevel->DefeatConditions()) {
            if (condition) condition->Dispose();
        }
    }
    if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>()) {
        events->RemoveEventListener<ClientsOverEvent>(this, &ObjectiveManager::HandleClientsOver);
        events->RemoveEventListener<TimeEndedEvent>(this, &ObjectiveManager::HandleTimeEnded);
    }
    _inProgress = false;
    _offerPending = false;
    // Makes the callbacks of an offer still open outdated. If offer 3 is open, the number becomes
    // 4, and a late answer carrying 3 is ignored even after the next level has begun.
    ++_offerId;
    _currentLevel = nullptr;
}

void ObjectiveManager::Dispose() {
    // Does not stop a running level; from here on EndLevel takes the path without an offer.
    _postDefeatOfferDisplayer = nullptr;
}

void ObjectiveManager::Win() {
    if (!_inProgress) {
        engine::Log::Error("Level not in progress!");
        return;
    }
    _onWon();
}

void ObjectiveManager::Lose() {
    if (!_inProgress) {
        engine::Log::Error("Level not in progress!");
        return;
    }
    const auto& conditions = _currentLevel->DefeatConditions();
    // Reports the first condition as the one met, or null for a level without conditions, so
    // listeners must accept null.
    _onDefeated(conditions.empty() ? nullptr : conditions.front().get());
}

void ObjectiveManager::HandleClientsOver(ClientsOverEvent*) {
    EndLevel();
}
void ObjectiveManager::HandleTimeEnded(TimeEndedEvent*) {
    EndLevel();
}

void ObjectiveManager::EndLevel() {
    // An open offer waits for its answer; a repeated clients-over or the time ending meanwhile
    // must not end the level behind the player's back.
    if (!_inProgress || _offerPending) return;
    Goal* goal = _currentLevel->Goal();
    // A level without a goal counts as won when it ends.
    if (!goal || goal->WasFulfilled()) {
        _onWon();
        return;
    }
    const bool petEscaping = _petProvider && _petProvider->HasPetEscaping();
    if (!_currentLevel->CanOfferSecondChance() || _hasOfferedSecondChance || petEscaping ||
        !_postDefeatOfferDisplayer) {
        _onGoalNotReached(goal);
        return;
    }
    if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>())
        events->DispatchEvent<SecondChanceOfferedEvent>();
    // Both flags and the number are set before Display because the refusal may come from inside
    // that call, when the offer cannot be shown. Set later, that answer would be dropped as not
    // pending and the level would wait forever.
    _hasOfferedSecondChance = true;
    _offerPending = true;
    const int offerId = ++_offerId;
    _postDefeatOfferDisplayer->Display([this, offerId] { HandleOfferAccepted(offerId); },
                                       [this, offerId] { HandleOfferRefused(offerId); });
}

// Accepting reports no outcome: the level goes on, and the next end notification reaches EndLevel
// with the offer used up, giving either won or goal missed.
void ObjectiveManager::HandleOfferAccepted(int offerId) {
    if (offerId != _offerId || !_offerPending) return;
    _offerPending = false;
    if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>())
        events->DispatchEvent<SecondChanceAcceptedEvent>();
    if (_postDefeatOfferDisplayer) _postDefeatOfferDisplayer->CloseScreen();
}

void ObjectiveManager::HandleOfferRefused(int offerId) {
    if (offerId != _offerId || !_offerPending) return;
    _offerPending = false;
    if (_currentLevel) _onGoalNotReached(_currentLevel->Goal());
}

}  // namespace Voredude::Gameplay::Goals
