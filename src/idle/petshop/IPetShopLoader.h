#pragma once
// Loads pet shops: the one the save names at start, the next one after an unlock, one picked by
// key. Registered while the idle scene lives.
#include <string>

#include "engine/core/Signal.h"

namespace Voredude::Idle::PetShop {

class PetShopData;
class PetShopDataSet;

class IPetShopLoader {
public:
    virtual ~IPetShopLoader() = default;
    virtual engine::Signal<>& OnPetShopLoadStarted() = 0;
    // Raised once the shop's scene load has been requested (the scene may still be loading).
    virtual engine::Signal<>& OnPetShopLoadFinished() = 0;
    virtual const ::Voredude::Idle::PetShop::PetShopDataSet& PetShopDataSet() const = 0;
    virtual PetShopData* ActivePetShop() const = 0;
    // False while no shop data is loaded; otherwise whether the active shop is the catalogue's last.
    virtual bool IsLastPetShop() const = 0;
    // Starts loading that shop (not awaited); an unknown key is logged and loads nothing.
    virtual void LoadPetShop(const std::string& petShopKey) = 0;
    // Starts loading the shop after the active one; false (and nothing) when there is none.
    virtual bool LoadNextPetShop() = 0;
};

}  // namespace Voredude::Idle::PetShop
