#pragma once
// What the player receives when the sale of an offer product completes: coins or gems, booster
// units, or a span of a timed bonus. A product's list comes from the designer's product
// catalogue (resources/ProductCatalogue.json) tuned by its remote record (the product id after
// "com.devivozi.voredude.iap." with "." turned into "_", e.g. "diversity_welcomeback"); the side
// that completed the sale grants it with GivePayouts, once per sale.
#include <string>
#include <utility>
#include <vector>

namespace Voredude::Economy {

struct ProductPayout {
    enum class PayoutType { Currency = 1, Item = 2 };
    PayoutType Type = PayoutType::Currency;
    // A currency id, or a kind text containing "booster" or "timed_bonus".
    std::string Subtype;
    // An item's booster or timed-bonus id.
    std::string Data;
    // Currency or booster units, or a timed bonus's minutes.
    double Quantity = 0;
    bool operator==(const ProductPayout&) const = default;
};

// The remote tuning record of one product.
struct ProductPayoutRemoteData {
    int Gems = 0;
    int CourierSpeed = 0;
    int DoubleProfit = 0;
    int WorkstationMaintenance = 0;
    int PetHappy = 0;
    int CleanStation = 0;
    int InfiniteLives = 0;
    template <typename V>
    void VisitMembers(V& v) {
        v("Gems", Gems);
        v("CourierSpeed", CourierSpeed);
        v("DoubleProfit", DoubleProfit);
        v("WorkstationMaintenance", WorkstationMaintenance);
        v("PetHappy", PetHappy);
        v("CleanStation", CleanStation);
        v("InfiniteLives", InfiniteLives);
    }
};

class ProductPayouts {
public:
    static constexpr const char* ProductIdPrefix = "com.devivozi.voredude.iap.";
    static constexpr const char* CatalogueFile = "ProductCatalogue.json";

    // The catalogue's list of the product (empty for a product it does not hold).
    static std::vector<ProductPayout> GetPayoutInformation(const std::string& productKey);
    // The remote key of a product id ("diversity_welcomeback").
    static std::string RemoteKey(const std::string& productKey);
    // The catalogue's list tuned by the product's remote record.
    static std::vector<ProductPayout> GetTunedPayouts(const std::string& productKey);
    // Tunes a list: the gems figure for gem payouts (a coin payout keeps its own amount), the
    // booster and infinite-lives amounts for the items that name them, then an item at the end
    // for each remote amount the list did not name.
    static void Tune(std::vector<ProductPayout>& payouts, const ProductPayoutRemoteData& tuning);
    // Appends an item payout of the subtype for each (id, amount) with an amount above 0.
    static void SetProductPayouts(std::vector<ProductPayout>& payouts, const std::string& subtype,
                                  const std::vector<std::pair<std::string, int>>& payoutList);
    // Grants every payout in order; keeps no record of what it granted.
    static void GivePayouts(const std::vector<ProductPayout>& payouts, const std::string& currencyLocation);

    // Reads the catalogue again at the next use (tests).
    static void ResetForTesting();
};

}  // namespace Voredude::Economy
