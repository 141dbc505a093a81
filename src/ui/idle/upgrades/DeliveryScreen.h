#pragma once
// The screen of delivered workstation upgrades (scene "DeliveryScreen"): one upgrade at a time,
// its workstation's name in the title, a picture of the workstation with the new level's add-ons
// and a receive button. Receiving the last one closes it; the back key does nothing here.
#include <string>

#include "engine/core/Signal.h"
#include "level/workstations/save/UpgradeSaveData.h"
#include "ui/framework/screens/UIScreen.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class Button;
class CanvasGroup;
}  // namespace engine::ui
namespace Voredude::UI {
class FlavorText;
}
namespace Voredude::Idle::Events {
class UpgradesDelivered;
}

namespace Voredude::Idle::UI {

class DeliveryScreen : public ::Voredude::UI::UIScreen {
public:
    static constexpr const char* SceneName = "DeliveryScreen";
    static constexpr const char* TableName = "DeliveryScreenTable";
    static constexpr const char* CatalogScreenTableName = "CatalogScreen";

    engine::Signal<const Gameplay::Save::UpgradeSaveData::Data&> OnUpgradeClaimed;

    void Setup() override;
    void Setup(Events::UpgradesDelivered& upgrades);
    void Dispose() override;
    void HandleReturnInput() override {}

    const Gameplay::Save::UpgradeSaveData::Data& CurrentUpgrade() const { return _currentUpgrade; }

    static void Build(engine::Scene& scene);

    // Designer fields.
    engine::ui::CanvasGroup* _itemSlot = nullptr;
    ::Voredude::UI::FlavorText* _titleFlavorText = nullptr;
    engine::ui::Button* _receiveButton = nullptr;
    float _itemFadeDuration = 0.35f;

private:
    void ShowNextUpgrade();
    void HandleReceive();

    Events::UpgradesDelivered* _upgradesDelivered = nullptr;
    Gameplay::Save::UpgradeSaveData::Data _currentUpgrade;
    uint64_t _receiveListener = 0;
};

}  // namespace Voredude::Idle::UI
