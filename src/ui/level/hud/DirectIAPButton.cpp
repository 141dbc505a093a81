/*
 * Looks up a store product by id, and on a click starts the purchase of the product found. Setup
 * does the lookup and a successful lookup connects the button. The purchase callback may run after
 * this object is gone, so the two share the _alive flag, which OnDestroy clears.
 */
#include "ui/level/hud/DirectIAPButton.h"

#include "core/GameServices.h"
#include "economy/iap/IIAPService.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace Voredude::Gameplay::UI {

void DirectIAPButton::Setup(const std::string& iapID) {
    _iapId = iapID;
    GetProductData();
}

void DirectIAPButton::GetProductData() {
    auto* iap = ServiceLocator::GameServices::GetService<Economy::IAP::IIAPService>();
    _product = iap && !_iapId.empty() ? iap->GetProduct(_iapId) : std::nullopt;
    if (!_product) {
        engine::Log::Error("IAP System could not find product with Id: " + _iapId);
        return;
    }
    // A second Setup replaces the product but must not add a second listener, or one tap would buy
    // twice.
    if (_purchaseButton && !_listening) {
        _listening = true;
        _purchaseButton->OnClick().AddListener([this] { HandlePurchase(); });
    }
}

void DirectIAPButton::HandlePurchase() {
    auto* iap = ServiceLocator::GameServices::GetService<Economy::IAP::IIAPService>();
    // A later failed lookup empties _product while the listener stays connected, so the click
    // checks again.
    if (!iap || !_product) return;
    auto alive = _alive;
    auto product = *_product;
    // Paid here when the badge still exists; otherwise the service pays it out itself.
    iap->BuyProduct(product, "IAP", [alive, iap, product](bool success, const std::string&) {
        if (success && *alive) iap->GivePayouts(product, "IAP");
    });
}

void DirectIAPButton::OnDestroy() {
    *_alive = false;
}

}  // namespace Voredude::Gameplay::UI
