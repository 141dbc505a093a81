#pragma once
// The store badge of an in-game booster button: shown when none of the booster is left, it buys
// more of it with real money through the purchase service (the store stand-in asks to confirm);
// a completed purchase pays out with the source "IAP", and the booster's count redraws its button.
// A product id the store does not know leaves the badge without a tap handler (logged).
#include <memory>
#include <optional>
#include <string>

#include "economy/iap/ProductData.h"
#include "engine/scene/Behaviour.h"

namespace engine::ui {
class Button;
}

namespace Voredude::Gameplay::UI {

class DirectIAPButton : public engine::Behaviour {
public:
    void Setup(const std::string& iapID);
    void GetProductData();
    bool HasProduct() const { return _product.has_value(); }
    void OnDestroy() override;

    engine::ui::Button* _purchaseButton = nullptr;
    std::string _iapId;

private:
    void HandlePurchase();
    std::optional<Economy::IAP::ProductData> _product;
    bool _listening = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Voredude::Gameplay::UI
