#pragma once
// The map's offers, owned by the map (IdleSystem) and called at three points: its set-up (the
// welcome back is decided, the offers' services registered), each won level after the level
// progression moved on (the starter and milestone offers and the rating prompt may be queued),
// and each shop load (a milestone offer still running is announced again).
#include <functional>
#include <memory>
#include <string>

namespace Voredude::Idle::Save {
class IdleSaveData;
}

namespace Voredude::Offers {

class MapOffers {
public:
    MapOffers();
    ~MapOffers();
    // `levelIndex`: the level progression's current index; `levelsCompleted(key)`: a shop's
    // completed levels ("" for the active shop); `totalCompleted`: over every shop.
    void Setup(std::function<Idle::Save::IdleSaveData*()> idleSave, std::function<int()> levelIndex,
               std::function<int()> activeLevelsCompleted, std::function<int()> totalCompleted);
    void HandleLevelWon();
    void HandlePetShopLoaded();
    void Dispose();

    struct Parts;
    Parts& Managers() { return *_parts; }

private:
    std::unique_ptr<Parts> _parts;
};

}  // namespace Voredude::Offers
