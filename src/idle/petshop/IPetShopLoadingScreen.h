#pragma once
// The loading screen of a journey between two pet shops: told which shops it goes between.
namespace Voredude::Idle::PetShop {

class PetShopBundleData;

class IPetShopLoadingScreen {
public:
    virtual ~IPetShopLoadingScreen() = default;
    virtual void SetPetShops(const PetShopBundleData& from, const PetShopBundleData& to) = 0;
};

}  // namespace Voredude::Idle::PetShop
