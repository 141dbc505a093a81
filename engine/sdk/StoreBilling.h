#pragma once
// Stand-in for the store's billing library. No money, no network, no account.
//
// Initialize reads the store's product list (a JSON file: id, title, description, price,
// currency code, one-time flag) and the record of completed purchases that the game has not
// consumed yet. Purchase asks the player on a plain panel (StorePurchasePanel draws it) to
// confirm; the answer reaches the caller once: Purchased (the purchase is written to the record
// file before the answer, as a store keeps it on its side), Cancelled (the panel's Cancel), Failed
// or Pending (a pending purchase never completes). Tests choose what the next confirmation
// gives with SetFailure. Completed purchases stay in the record, surviving a kill, until the game
// consumes them; a new start reads them back (UnconsumedPurchases).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"

namespace engine::sdk {

struct StoreProduct {
    std::string id;
    std::string title;
    std::string description;
    double price = 0;
    std::string currencyCode = "USD";
    bool oneTime = false;
};

// One completed purchase. `payload` is the caller's text, kept with it (the game keeps where the
// purchase was made from).
struct StorePurchase {
    std::string token;
    std::string productId;
    std::string payload;
};

enum class PurchaseState { Purchased, Cancelled, Failed, Pending };

struct PurchaseOutcome {
    PurchaseState state = PurchaseState::Failed;
    StorePurchase purchase;  // filled when Purchased
    std::string error;       // why it failed, for Failed
};

// What the next confirmation gives instead of a purchase.
enum class StoreFailure { None, Cancel, Fail, Pending };

class StoreBilling {
public:
    static constexpr const char* RecordFileName = "store-standin-purchases.json";
    using PurchaseHandler = std::function<void(const PurchaseOutcome&)>;

    static StoreBilling& Instance();

    // Reads the product list and the record kept in `recordFolder`. A file that cannot be read
    // leaves the store without products (logged); a damaged record is kept aside and an empty
    // one started. A second call reads both again.
    void Initialize(const std::filesystem::path& productsFile, const std::filesystem::path& recordFolder);
    bool IsInitialized() const { return initialized_; }
    const std::vector<StoreProduct>& Products() const { return products_; }
    const StoreProduct* FindProduct(const std::string& id) const;

    // Asks the player to confirm the purchase of a product. Refused at once (Failed) before
    // initialisation, for an unknown product and while another purchase waits for its answer.
    void Purchase(const std::string& productId, std::string payload, PurchaseHandler done);
    // The product the panel asks about, while it asks.
    const StoreProduct* Asking() const;
    // The panel's buttons.
    void Confirm();
    void Decline();
    Signal<> OnAskChanged;

    std::vector<StorePurchase> UnconsumedPurchases() const { return unconsumed_; }
    // Removes a completed purchase from the record; false when the token is not there.
    bool Consume(const std::string& token);

    // Test controls.
    void SetFailure(StoreFailure failure) { failure_ = failure; }
    StoreFailure Failure() const { return failure_; }
    int PurchaseRequests() const { return requests_; }
    // Forgets products, record folder, the question on the panel (unanswered) and the switches.
    void Reset();

private:
    StoreBilling() = default;
    void Answer(PurchaseOutcome outcome);
    void WriteRecord();

    bool initialized_ = false;
    std::vector<StoreProduct> products_;
    std::filesystem::path recordFile_;
    std::vector<StorePurchase> unconsumed_;
    long long nextToken_ = 1;
    std::optional<std::string> asking_;
    std::string askingPayload_;
    PurchaseHandler pending_;
    StoreFailure failure_ = StoreFailure::None;
    int requests_ = 0;
};

}  // namespace engine::sdk
