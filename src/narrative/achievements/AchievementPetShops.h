#pragma once
// What the achievements ask of the pet-shop catalogue: whether a shop is unlocked and which one
// is active. The map answers while it runs (its scene sets the source); with no source no shop
// is unlocked and nothing counts.
#include <functional>
#include <string>

namespace Voredude::Achievements {

class AchievementPetShops {
public:
    struct Source {
        std::function<bool(const std::string& petShopKey)> IsPetShopUnlocked;
        // Empty while no shop is loaded.
        std::function<std::string()> ActivePetShopKey;
    };

    static void SetSource(Source source);
    static void ClearSource();
    static bool IsPetShopUnlocked(const std::string& petShopKey);
    static std::string ActivePetShopKey();
};

}  // namespace Voredude::Achievements
