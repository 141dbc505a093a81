#pragma once
// The scene service through which the game reaches the pet appearances: the appearance source
// and the appearances unlocked but not yet shown to the player.
#include <string>
#include <vector>

namespace Voredude::Gameplay::Pets {

class IPetAppearanceFactory;

class ISkinService {
public:
    virtual ~ISkinService() = default;
    virtual IPetAppearanceFactory* GetPetAppearanceFactory() = 0;
    // The ids unlocked at the pet shop's completed level count and not yet claimed.
    virtual std::vector<std::string> GetNewAppearances(const std::string& petShopKey) = 0;
    virtual void ClaimNewAppearance(const std::string& petAppearanceId) = 0;
};

}  // namespace Voredude::Gameplay::Pets
