/*
 * Loads conversion rates in two steps and converts amounts with them. FromJson keeps the currency
 * ids as text, and ResolveCurrencies must run before those rates can be found. Convert then asks
 * GetConversionCalculation for a rate and a direction.
 */
#include "economy/currencies/CurrencyData.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Voredude::Currencies {

// A missing "conversionRates" gives an asset without rates, but an entry lacking one of its
// fields, or holding one of the wrong type, throws to the caller.
std::shared_ptr<CurrencyData> CurrencyData::FromJson(const nlohmann::json& data) {
    auto asset = std::make_shared<CurrencyData>();
    if (data.contains("conversionRates")) {
        for (const auto& rate : data.at("conversionRates")) {
            asset->_rateIds.push_back({rate.at("currencyA").get<std::string>(),
                                       rate.at("currencyB").get<std::string>(),
                                       rate.at("rate").get<float>()});
        }
    }
    return asset;
}

void CurrencyData::ResolveCurrencies(const std::function<const CurrencyType*(const std::string&)>& find) {
    for (const auto& ids : _rateIds) {
        const auto* a = find(ids.CurrencyA);
        const auto* b = find(ids.CurrencyB);
        if (!a || !b) {
            engine::Log::Error("[CurrencyData] A conversion rate names an unknown currency ('" +
                               ids.CurrencyA + "', '" + ids.CurrencyB + "'); it is left out");
            continue;
        }
        _currencyConversionRates.push_back({a, b, ids.Rate});
    }
    // Resolved rates are appended, so clearing the ids keeps a second call from adding them twice.
    _rateIds.clear();
}

CurrencyData::ConversionCalculation CurrencyData::GetConversionCalculation(const CurrencyType* from,
                                                                           const CurrencyType* to) const {
    if (from == to) return ConversionCalculation::CreateDefault();
    // The first entry naming the pair in either order wins, so one entry serves both directions
    // and a later one for the reverse pair is not reached.
    for (const auto& rate : _currencyConversionRates) {
        if (rate.CurrencyA == from && rate.CurrencyB == to) return {rate.Rate, true};
        if (rate.CurrencyB == from && rate.CurrencyA == to) return {rate.Rate, false};
    }
    engine::Log::Error("Couldn't find conversion rate between '" + (from ? from->Id() : std::string()) +
                       "' and '" + (to ? to->Id() : std::string()) + "'");
    return ConversionCalculation::CreateDefault();
}

// With A to B at rate 100, 3 of A become 300 of B, while 250 of B give 2.5 and so 3 of A. Rounding
// goes towards positive infinity, so -2.5 becomes -2.
int32_t CurrencyData::Convert(int32_t amount, const CurrencyType* from, const CurrencyType* to) const {
    auto calculation = GetConversionCalculation(from, to);
    float value = calculation.ShouldMultiply ? static_cast<float>(amount) * calculation.Rate
                                             : static_cast<float>(amount) / calculation.Rate;
    return static_cast<int32_t>(std::ceil(value));
}

}  // namespace Voredude::Currencies
