#pragma once
// Conversion rates between currencies, the designer asset "CurrencyData" of the bundle
// "currencies". One unit of CurrencyA is worth Rate units of CurrencyB.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "economy/currencies/CurrencyType.h"

namespace Voredude::Currencies {

class CurrencyData : public engine::Asset {
public:
    struct CurrencyConversionRate {
        const CurrencyType* CurrencyA = nullptr;
        const CurrencyType* CurrencyB = nullptr;
        float Rate = 1;
    };
    struct ConversionCalculation {
        float Rate = 1;
        bool ShouldMultiply = true;
        static ConversionCalculation CreateDefault() { return {}; }
    };

    CurrencyData() = default;
    explicit CurrencyData(std::vector<CurrencyConversionRate> rates)
        : _currencyConversionRates(std::move(rates)) {}

    // Designer data: { "conversionRates": [ { "currencyA": id, "currencyB": id, "rate": float } ] }.
    // The ids are resolved by ResolveCurrencies once the currencies are loaded.
    static std::shared_ptr<CurrencyData> FromJson(const nlohmann::json& data);
    // Turns the read ids into currencies; a rate naming an unknown id is logged and left out.
    void ResolveCurrencies(const std::function<const CurrencyType*(const std::string&)>& find);

    void Initialize(const std::vector<CurrencyConversionRate>& rates) { _currencyConversionRates = rates; }
    const std::vector<CurrencyConversionRate>& ConversionRates() const { return _currencyConversionRates; }

    // Rate 1 by multiplication for one currency; else the first matching entry, forwards
    // (multiply) or backwards (divide). None found: an error log and rate 1.
    ConversionCalculation GetConversionCalculation(const CurrencyType* from, const CurrencyType* to) const;
    // The converted amount rounded up.
    int32_t Convert(int32_t amount, const CurrencyType* from, const CurrencyType* to) const;

private:
    std::vector<CurrencyConversionRate> _currencyConversionRates;
    struct RateIds {
        std::string CurrencyA, CurrencyB;
        float Rate = 1;
    };
    std::vector<RateIds> _rateIds;
};

}  // namespace Voredude::Currencies
