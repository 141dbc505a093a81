#pragma once
// Makes one level player per level, credits it from the payment and heart events, and drops it
// when the level stops. The smile and heart switches decide whether smiles and hearts count;
// coins (the smile bonus included) are always credited.
#include <memory>
#include <vector>

#include "level/controller/LevelManagers.h"
#include "level/rules/player/Player.h"

namespace Voredude::Gameplay::Events {
class ServiceFinishedEvent;
class ShoppingFinishedEvent;
class HeartEvent;
}  // namespace Voredude::Gameplay::Events

namespace Voredude::Gameplay::Playing {

class PlayerManager : public IPlayerManager {
public:
    PlayerManager(bool smilesEnabled = true, bool heartsEnabled = true)
        : _smilesEnabled(smilesEnabled), _heartsEnabled(heartsEnabled) {}
    ~PlayerManager() override;

    void SetInputService(Input::IInputService* inputService) override { _inputService = inputService; }
    void Begin(const std::vector<Workers::Worker*>& workers, ICourierReleaseView* releaseView,
               ICourierCancelView* cancelView) override;
    void Stop() override;
    Player* GetPlayer() const override { return _player.get(); }
    PlayerGameplayStats GetStats(int servedClients) const override;

    void SetSmilesEnabled(bool enabled) { _smilesEnabled = enabled; }
    void SetHeartsEnabled(bool enabled) { _heartsEnabled = enabled; }

private:
    void HandleServiceFinished(Events::ServiceFinishedEvent* serviceEvent);
    void HandleShoppingFinished(Events::ShoppingFinishedEvent* shoppingEvent);
    void HandleHeart(Events::HeartEvent* heartEvent);

    bool _smilesEnabled;
    bool _heartsEnabled;
    Input::IInputService* _inputService = nullptr;
    std::unique_ptr<Player> _player;
};

}  // namespace Voredude::Gameplay::Playing
