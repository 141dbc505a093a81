#pragma once
// The offer of the next hotel level (scene "UpgradeHotelScreen"), opened by a locked slot of the
// HUD's hotel row: what the next level brings and its price; buying it pays the price and
// switches the hotel to that level (HotelUpgradePurchasedEvent). Refused when the player cannot
// pay, or when the hotel has no further level.
#include "ui/framework/screens/UIScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace Voredude::Idle::Hotel {
class HotelData;
}

namespace Voredude::Idle::UI {

class UpgradeHotelScreen : public Voredude::UI::UIScreen {
public:
    static constexpr const char* SceneName = "UpgradeHotelScreen";
    // The named highlight of the purchase button, which a map tutorial points at.
    static constexpr const char* PurchaseButtonHighlight = "HotelUpgradeButton";
    static constexpr const char* TransactionSource = "HotelUpgrade";

    void Setup() override;
    void Dispose() override;
    // Pays and raises the upgrade; false (nothing paid) when it cannot.
    bool Purchase();

    static void Build(engine::Scene& scene);

    // Designer fields.
    engine::ui::Button* _purchaseButton = nullptr;
    engine::ui::Text* _priceText = nullptr;
    engine::ui::Text* _descriptionText = nullptr;
    engine::ui::Button* _refuseButton = nullptr;

private:
    Hotel::HotelData* _currentHotel = nullptr;
    Gameplay::UI::ClickBindings _handlers;
};

}  // namespace Voredude::Idle::UI
