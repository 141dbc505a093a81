#pragma once
// What the level player earned in one level; the level-end events keep a copy.
namespace Voredude::Gameplay {

struct PlayerGameplayStats {
    int EarnedHearts = 0;
    int EarnedSmiles = 0;
    int ServedClients = 0;
    int MissedTouches = 0;
    int BaseCoins = 0;
    int HeartBonusCoins = 0;
    int SmileBonusCoins = 0;
    int BoosterCoins = 0;

    bool operator==(const PlayerGameplayStats&) const = default;
};

}  // namespace Voredude::Gameplay
