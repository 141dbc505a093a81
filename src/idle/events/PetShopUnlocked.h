#pragma once
// The celebration of a completed pet shop: the camera turns to the shop, the fanfare plays and
// the workers cheer, the shop's completion reward is given (with the pending flag cleared in the
// same write, so a kill never gives it twice or loses it), then the new-scenery screen offers the
// travel to the next shop. Queued again at every start while the pending flag is set.
#include "idle/IIdleEvent.h"

namespace Voredude::UI {
struct ScreenData;
}
namespace Voredude::Idle {
class IIdleUIManager;
}
namespace Voredude::Idle::PetShop {
class IPetShopLoader;
}

namespace Voredude::Idle::Events {

class PetShopUnlocked final : public IdleEventBase {
public:
    PetShopUnlocked(const UI::ScreenData* newSceneryScreenData, PetShop::IPetShopLoader* petShopLoader,
                    IIdleUIManager* uiManager)
        : _newSceneryScreenData(newSceneryScreenData), _petShopLoader(petShopLoader), _uiManager(uiManager) {}

    int Priority() const override { return 50; }
    bool DisableCameraInput() const override { return true; }
    bool BlockLevelStart() const override { return true; }
    void Execute() override;

private:
    engine::Task<> ExecuteAsync();
    void GiveCompletionReward();

    const UI::ScreenData* _newSceneryScreenData;
    PetShop::IPetShopLoader* _petShopLoader;
    IIdleUIManager* _uiManager;
};

}  // namespace Voredude::Idle::Events
