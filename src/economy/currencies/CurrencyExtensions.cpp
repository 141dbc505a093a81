/*
 * Combines Cost arithmetic with the provider's rates to express a whole cost in one currency or to
 * find a purchase's shortfall.
 */
#include "economy/currencies/CurrencyExtensions.h"

#include "economy/currencies/CurrencyProvider.h"
#include "engine/core/Log.h"

namespace Voredude::Currencies {

Cost CurrencyExtensions::ConvertAllToCurrency(const Cost& cost, const CurrencyType* currency) {
    int32_t sum = 0;
    const auto& data = CurrencyProvider::GetCurrencyData();
    for (const auto& entry : cost.CostData()) {
        // Amounts already in the target currency skip the float conversion. Two entries worth 2.5
        // each add 3 + 3 = 6, not 5.
        sum += entry.Currency == currency ? entry.Cost : data.Convert(entry.Cost, entry.Currency, currency);
    }
    return Cost({{currency, sum}});
}

Cost CurrencyExtensions::ConvertAllToCurrency(const Cost& cost, const std::string& currencyKey) {
    const auto* currency = CurrencyProvider::Find(currencyKey);
    if (!currency) {
        engine::Log::Error("Couldn't find currency with key '" + currencyKey + "'");
        return Cost();
    }
    return ConvertAllToCurrency(cost, currency);
}

Cost CurrencyExtensions::GetMissingAmountForPurchase(const Cost& balance, const Cost& cost) {
    // A balance of 30 against a cost of 50 leaves 20; currencies only the balance holds come out
    // negative if positive there, and are dropped next.
    Cost missing = cost - balance;
    missing.RemoveNegativeEntries();
    return missing;
}

}  // namespace Voredude::Currencies
