#pragma once
// Decides how a level ends: arms the goal and the defeat conditions at the begin, and when the
// clients are over or the time has ended reports won, or (after at most one second chance,
// never while a pet is escaping) goal missed. A defeat condition ends the level at once.
// While an offer is open, further end notifications end nothing: the player's answer decides.
#include <memory>
#include <vector>

#include "engine/core/Signal.h"
#include "level/controller/LevelManagers.h"

namespace Voredude::Gameplay::Events {
class ClientsOverEvent;
class TimeEndedEvent;
}  // namespace Voredude::Gameplay::Events

namespace Voredude::Gameplay::Goals {

class ObjectiveManager : public IObjectiveManager {
public:
    ~ObjectiveManager() override;

    void Setup(IPostDefeatOfferDisplayer* postDefeatOfferDisplayer, Clients::IClientProvider* clientProvider,
               Pets::IPetProvider* petProvider) override;
    void Begin(const Levels::LevelState& level, Playing::Player* player) override;
    void Stop() override;
    void Dispose() override;
    engine::Signal<>& OnWon() override { return _onWon; }
    engine::Signal<IDefeatCondition*>& OnDefeated() override { return _onDefeated; }
    engine::Signal<Goal*>& OnGoalNotReached() override { return _onGoalNotReached; }

    bool InProgress() const { return _inProgress; }
    bool IsOfferPending() const { return _offerPending; }

    // Test operations; outside a level they log "Level not in progress!".
    void Win();
    void Lose();

private:
    void HandleClientsOver(Events::ClientsOverEvent*);
    void HandleTimeEnded(Events::TimeEndedEvent*);
    void EndLevel();
    void HandleOfferAccepted(int offerId);
    void HandleOfferRefused(int offerId);

    engine::Signal<> _onWon;
    engine::Signal<IDefeatCondition*> _onDefeated;
    engine::Signal<Goal*> _onGoalNotReached;
    IPostDefeatOfferDisplayer* _postDefeatOfferDisplayer = nullptr;
    Clients::IClientProvider* _clientProvider = nullptr;
    Pets::IPetProvider* _petProvider = nullptr;
    const Levels::LevelState* _currentLevel = nullptr;
    std::vector<engine::Connection> _connections;
    bool _hasOfferedSecondChance = false;
    bool _offerPending = false;
    // Answers to an offer of an earlier level (or one already answered) are ignored.
    int _offerId = 0;
    bool _inProgress = false;
};

}  // namespace Voredude::Gameplay::Goals
