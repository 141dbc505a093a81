#pragma once
// The real-money purchase service: the store's catalogue of offer products, a purchase that the
// store confirms with the player, and the grant of a purchased product's payouts. Each completed
// purchase pays out exactly once: by GivePayouts from whoever asked for it (with its transaction
// source), or by the service itself right after the answer when nobody did (the card that asked
// was destroyed meanwhile), or at the next start when the game was killed before the grant
// reached the save.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "economy/iap/ProductData.h"
#include "engine/core/Signal.h"

namespace Voredude::Economy::IAP {

// Failure reasons a purchase answers with.
struct PurchaseFailure {
    static constexpr const char* Cancelled = "Cancelled";
    static constexpr const char* Failed = "Failed";
    static constexpr const char* Pending = "Pending";
    static constexpr const char* InProgress = "PurchaseInProgress";
    static constexpr const char* UnknownProduct = "UnknownProduct";
};

class IIAPService {
public:
    // success, and the failure reason when not.
    using PurchaseCallback = std::function<void(bool, const std::string&)>;

    virtual ~IIAPService() = default;
    // Every product the store sells, by store id. The store is local: read at once.
    virtual const std::map<std::string, ProductData>& GetCatalog() const = 0;
    virtual std::optional<ProductData> GetProduct(const std::string& storeId) const = 0;
    // Asks the store to sell the product; `source` is the transaction source its payouts get
    // when the service grants them itself. The callback is called once. Refused while another
    // purchase waits for its answer.
    virtual void BuyProduct(const ProductData& product, const std::string& source, PurchaseCallback done) = 0;
    virtual bool IsPurchasing() const = 0;
    // Grants the payouts of the product's completed purchase that has not paid out yet, with
    // the source; false (nothing granted, logged) when there is none.
    virtual bool GivePayouts(const ProductData& product, const std::string& source) = 0;
    // Whether a purchase of the product has ever paid out in this save.
    virtual bool WasBought(const std::string& storeId) const = 0;
    // Pays out the store's completed purchases that the save does not hold yet (a kill between
    // the purchase and its grant) and lets the store forget those the save holds.
    virtual void CompletePendingPurchases() = 0;
    // Raised with the store id of each purchase paid out, inside the save change that pays it:
    // what a listener changes in the save (an offer marked bought) reaches the file with the
    // payout, in one transaction, also when the payout waited for the next start.
    virtual engine::Signal<const std::string&>& OnPaidOut() = 0;
};

}  // namespace Voredude::Economy::IAP
