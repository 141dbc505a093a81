#pragma once
// The level player: what the player earned in one level. Coins are kept in four parts (base
// price, heart bonus, smile bonus, booster bonus); goals follow the change events.
#include "engine/core/Signal.h"
#include "level/rules/events/PlayerGameplayStats.h"

namespace Voredude::Gameplay {
class PlayerSoundEffects;
}

namespace Voredude::Gameplay::Playing {

class Player {
public:
    // (previous, current) after every change.
    engine::Signal<int, int> OnCoinsChanged;
    engine::Signal<int, int> OnSmilesChanged;
    engine::Signal<int, int> OnHeartsChanged;

    // The sound effects may be none (silent).
    void Setup(PlayerSoundEffects* soundEffects = nullptr);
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
    int _hearts = 0;
    int _smiles = 0;
    int _missedTouches = 0;
    int _baseCoins = 0;
    int _heartBonusCoins = 0;
    int _smileBonusCoins = 0;
    int _boosterCoins = 0;
};

}  // namespace Voredude::Gameplay::Playing
