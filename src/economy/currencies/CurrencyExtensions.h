#pragma once
// Conversions of whole costs, and what is still missing to pay a price.
#include <string>

#include "economy/currencies/Cost.h"

namespace Voredude::Currencies {

struct CurrencyExtensions {
    // One entry (currency, sum of every entry converted into it, each rounded up on its own).
    static Cost ConvertAllToCurrency(const Cost& cost, const CurrencyType* currency);
    // The same by currency id; an unknown id logs an error and gives an empty cost.
    static Cost ConvertAllToCurrency(const Cost& cost, const std::string& currencyKey);
    // (cost - balance) without the entries of 0 or less.
    static Cost GetMissingAmountForPurchase(const Cost& balance, const Cost& cost);
};

}  // namespace Voredude::Currencies
