#pragma once
// Makes one level player per level, credits it from the payment and heart events, and drops it
// when the level stops. The smile and heart switches (read at each begin) decide whether smiles
// and hearts count;
// coins (the smile bonus included) are always credited. With an engine running, the player gets
// a scene object "Player" carrying its Selector, PlayerController and sound effects, so the
// level's taps become orders; without one (rules checked alone) the player has no taps.
#include <memory>
#include <vector>

#include "engine/physics2d/Physics2D.h"
#include "engine/scene/Object.h"
#include "level/controller/LevelManagers.h"
#include "level/rules/player/Player.h"
#include "level/stations/FeatureSwitches.h"

namespace Voredude::Gameplay::Events {
class ServiceFinishedEvent;
class ShoppingFinishedEvent;
class HeartEvent;
}  // namespace Voredude::Gameplay::Events

namespace Voredude::Gameplay::Playing {

class PlayerController;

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

    // Designer settings of the player's object: where it is made (the active scene's root when
    // none) and which layers a tap selects in.
    void SetPlayerParent(engine::GameObject* parent) { _playerParent = parent; }
    void SetSelectionLayerMask(engine::LayerMask mask) { _selectionLayerMask = mask; }
    // The current player's scene object and controller, none between levels or without an engine.
    engine::GameObject* PlayerObject() const { return _playerObject.Get(); }
    PlayerController* Controller() const;

    void SetSmilesEnabled(bool enabled) { _smilesEnabled = enabled; }
    void SetHeartsEnabled(bool enabled) { _heartsEnabled = enabled; }
    // Designer fields: the smile and heart feature switches. Once given, each level's begin reads
    // them, so smiles and hearts count exactly when the HUD shows them.
    void SetMechanicReferences(ModularMechanicReference smile, ModularMechanicReference heart) {
        _smileSwitch.SetReference(std::move(smile));
        _heartSwitch.SetReference(std::move(heart));
        _hasSwitches = true;
    }
    void SetMechanics(ModularMechanic* smile, ModularMechanic* heart) {
        _smileSwitch.Set(smile);
        _heartSwitch.Set(heart);
        _hasSwitches = true;
    }

private:
    void HandleServiceFinished(Events::ServiceFinishedEvent* serviceEvent);
    void HandleShoppingFinished(Events::ShoppingFinishedEvent* shoppingEvent);
    void HandleHeart(Events::HeartEvent* heartEvent);

    bool _smilesEnabled;
    bool _heartsEnabled;
    Stations::FeatureSwitch _smileSwitch, _heartSwitch;
    bool _hasSwitches = false;
    Input::IInputService* _inputService = nullptr;
    engine::GameObject* _playerParent = nullptr;
    engine::LayerMask _selectionLayerMask = engine::kAllLayers;
    std::unique_ptr<Player> _player;
    engine::Ref<engine::GameObject> _playerObject;
};

}  // namespace Voredude::Gameplay::Playing
