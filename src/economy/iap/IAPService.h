#pragma once
// The purchase service over the store-billing stand-in (engine/sdk/StoreBilling): the store's
// product list joined with the product catalogue's payouts, purchases confirmed on the stand-in's
// panel, and exactly-once payouts recorded in StorePurchaseSaveData (see IIAPService).
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "economy/iap/IIAPService.h"

namespace engine::sdk {
struct PurchaseOutcome;
}

namespace Voredude::Economy::IAP {

class IAPService final : public IIAPService {
public:
    static constexpr const char* LogPrefix = "[IAPService] ";
    static constexpr const char* ProductsFile = "StoreProducts.json";

    // Starts the stand-in with the shipped product list and its record in the data folder, and
    // builds the catalogue.
    IAPService();
    ~IAPService() override;

    const std::map<std::string, ProductData>& GetCatalog() const override { return _catalog; }
    std::optional<ProductData> GetProduct(const std::string& storeId) const override;
    void BuyProduct(const ProductData& product, const std::string& source, PurchaseCallback done) override;
    bool IsPurchasing() const override { return _purchasing; }
    bool GivePayouts(const ProductData& product, const std::string& source) override;
    bool WasBought(const std::string& storeId) const override;
    void CompletePendingPurchases() override;
    engine::Signal<const std::string&>& OnPaidOut() override { return _paidOut; }

private:
    struct Receipt {
        std::string token;
        std::string productId;
        std::string source;
    };
    void HandleOutcome(const engine::sdk::PurchaseOutcome& outcome, const std::string& source,
                       PurchaseCallback done);
    bool Grant(const Receipt& receipt, const std::string& source);

    std::map<std::string, ProductData> _catalog;
    // Completed purchases not paid out yet, by product id.
    std::map<std::string, Receipt> _awaitingPayout;
    bool _purchasing = false;
    engine::Signal<const std::string&> _paidOut;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Voredude::Economy::IAP
