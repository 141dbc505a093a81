#pragma once
// The pet-shop catalogue and the loaded shop's data, registered while the idle scene lives.
#include <string>

namespace Voredude::Idle::PetShop {

class PetShopData;
class PetShopDataSet;

class IPetShopDataProvider {
public:
    virtual ~IPetShopDataProvider() = default;
    // The data of the loaded shop; none while none is loaded.
    virtual PetShopData* ActivePetShop() const = 0;
    virtual const ::Voredude::Idle::PetShop::PetShopDataSet& PetShopDataSet() const = 0;
    // The first shop always; another once the shop before it is completed; an unknown key never.
    virtual bool IsPetShopUnlocked(const std::string& petShopKey) = 0;
    // The key of the first shop not completed; the last shop's key when all are.
    virtual std::string GetLastUnlockedPetShop() = 0;
};

}  // namespace Voredude::Idle::PetShop
