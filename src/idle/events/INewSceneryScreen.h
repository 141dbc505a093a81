#pragma once
// The screen that opens when a pet shop is completed: it offers the travel to the next one.
namespace Voredude::Idle::PetShop {
class IPetShopLoader;
}

namespace Voredude::Idle::Events {

class INewSceneryScreen {
public:
    virtual ~INewSceneryScreen() = default;
    virtual void Setup(PetShop::IPetShopLoader& petShopLoader) = 0;
};

}  // namespace Voredude::Idle::Events
