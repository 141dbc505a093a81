/*
 * Tallies what the player gains in a level and signals each coin, smile or heart gain with the
 * totals around it. Setup ties the controller's misses to the tally; GetStats copies everything
 * out.
 */
#include "level/rules/player/Player.h"

#include "level/controller/SoundEffects.h"
#include "level/rules/player/PlayerController.h"

namespace Voredude::Gameplay::Playing {

void Player::Setup(PlayerSoundEffects* soundEffects, PlayerController* controller) {
    _soundEffects = soundEffects;
    _controller = controller;
    // Without this, a repeat Setup with no controller would keep counting the old one's misses.
    _touchMissed.Disconnect();
    if (controller) _touchMissed = controller->OnTouchMiss.Connect([this] { AddMissedTouch(); });
    _hearts = 0;
    _smiles = 0;
}

void Player::Dispose() {
    _touchMissed.Disconnect();
    if (auto* controller = _controller.Get()) controller->Dispose();
    _controller = {};
}

void Player::AddCoins(int baseCoins, int heartBonusCoins, int smileBonusCoins, int boosterBonusCoins) {
    // Taken before the parts grow: from 10 coins, adding 5, 2, 1 and 0 signals (10, 18).
    const int before = TotalCoins();
    _baseCoins += baseCoins;
    _heartBonusCoins += heartBonusCoins;
    _smileBonusCoins += smileBonusCoins;
    _boosterCoins += boosterBonusCoins;
    if (_soundEffects) _soundEffects->PlayEarnCoinsSound();
    OnCoinsChanged(before, TotalCoins());
}

void Player::AddSmile() {
    const int before = _smiles++;
    OnSmilesChanged(before, _smiles);
}

void Player::AddHeart() {
    const int before = _hearts++;
    OnHeartsChanged(before, _hearts);
}

PlayerGameplayStats Player::GetStats(int servedClients) const {
    // Matched by position, and all are ints, so a swapped pair would still compile.
    return PlayerGameplayStats{_hearts,    _smiles,          servedClients,    _missedTouches,
                               _baseCoins, _heartBonusCoins, _smileBonusCoins, _boosterCoins};
}

}  // namespace Voredude::Gameplay::Playing
