#pragma once
// The level player: what the player earned in one level. Coins are kept in four parts (base
// price, heart bonus, smile bonus, booster bonus); goals follow the change events.
#include "engine/core/Signal.h"
#include "engine/scene/Object.h"
#include "level/rules/events/PlayerGameplayStats.h"

namespace Voredude::Gameplay {
class PlayerSoundEffects;
}

namespace Voredude::Gameplay::Playing {

class PlayerController;

class Player {
public:
    // (previous, current) after every change.
    engine::Signal<int, int> OnCoinsChanged;
    engine::Signal<int, int> OnSmilesChanged;
    engine::Signal<int, int> OnHeartsChanged;

    // The sound effects may be none (silent); so may the controller (no taps: each miss it
    // reports counts as a missed touch).
    void Setup(PlayerSoundEffects* soundEffects = nullptr, PlayerController* controller = nullptr);
    // Disposes the controller.
    void Dispose();
    PlayerController* Controller() const { return _controller.Get(); }
    void AddCoins(int baseCoins, int heartBonusCoins, int smileBonusCoins, int boosterBonusCoins);
    void AddSmile();
    void AddHeart();
    // A tap that hit nothing interactable.
    void AddMissedTouch() { ++_missedTouches; }
    PlayerGameplayStats GetStats(int servedClients) const;

    int TotalCoins() const { return _baseCoins + _heartBonusCoins + _smileBonusCoins + _boosterCoins; }
    int Smiles() const { return _smiles; }
    int Hearts() const { return _hearts; }
    int MissedTouches() const { return _missedTouches; }
    int BaseCoins() const { return _baseCoins; }
    int HeartBonusCoins() const { return _heartBonusCoins; }
    int SmileBonusCoins() const { return _smileBonusCoins; }
    int BoosterCoins() const { return _boosterCoins; }

private:
    PlayerSoundEffects* _soundEffects = nullptr;
    // The controller lives on a scene object, which a scene change may take first.
    engine::Ref<PlayerController> _controller;
    engine::ScopedConnection _touchMissed;
    int _hearts = 0;
    int _smiles = 0;
    int _missedTouches = 0;
    int _baseCoins = 0;
    int _heartBonusCoins = 0;
    int _smileBonusCoins = 0;
    int _boosterCoins = 0;
};

}  // namespace Voredude::Gameplay::Playing
