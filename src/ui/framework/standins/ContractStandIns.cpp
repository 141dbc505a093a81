#include "ui/framework/standins/ContractStandIns.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace Voredude::ViewKitStandIns {

std::map<std::string, const CurrencyType*>& CurrencyProvider::CurrencyTypesMap() {
    static std::map<std::string, const CurrencyType*> map;
    return map;
}

bool Cost::IsFree() const {
    for (auto& d : _data)
        if (d.Cost > 0) return false;
    return true;
}

int CurrencySaveData::GetAmount(const CurrencyType& type) const {
    auto it = amounts_.find(&type);
    return it == amounts_.end() ? 0 : it->second;
}

bool CurrencySaveData::CanAfford(const Cost& cost) const {
    for (auto& d : cost.Entries())
        if (d.Currency && GetAmount(*d.Currency) < d.Cost) return false;
    return true;
}

void CurrencySaveData::Change(const CurrencyType& type, int delta) {
    int previous = GetAmount(type);
    amounts_[&type] = previous + delta;
    OnCurrencyChanged.Emit(type, previous, previous + delta);
}

void CurrencySaveData::Add(const Cost& reward, const std::string& transactionSource) {
    for (auto& d : reward.Entries())
        if (d.Currency) Change(*d.Currency, d.Cost);
    transactions_.push_back(transactionSource);
    InvokeChanged();
}

void CurrencySaveData::Add(const CurrencyType& type, int amount, const std::string& source) {
    Change(type, amount);
    transactions_.push_back(source);
    InvokeChanged();
}

void CurrencySaveData::Subtract(const Cost& cost, const std::string& source) {
    for (auto& d : cost.Entries())
        if (d.Currency) Change(*d.Currency, -d.Cost);
    transactions_.push_back(source);
    InvokeChanged();
}

Cost CurrencySaveData::GetCurrenciesAsCost() const {
    std::vector<Cost::Data> data;
    for (auto& [type, amount] : amounts_) data.push_back({type, amount});
    return Cost(std::move(data));
}

Cost CurrencyExtensions::ConvertAllToCurrency(const Cost& cost, const std::string& currencyId) {
    auto& map = CurrencyProvider::CurrencyTypesMap();
    auto it = map.find(currencyId);
    if (it == map.end()) {
        engine::Log::Error("No currency with id '" + currencyId + "'");
        return Cost();
    }
    const CurrencyType* target = it->second;
    double value = 0;
    for (auto& d : cost.Entries())
        if (d.Currency) value += static_cast<double>(d.Cost) * d.Currency->_valueInGems;
    // Rates are decimal fractions stored in floats: round away their last bits before the ceiling.
    int amount = static_cast<int>(std::ceil(value / target->_valueInGems - 1e-4));
    return Cost(Cost::Data{target, amount});
}

Cost CurrencyExtensions::GetMissingAmountForPurchase(const CurrencySaveData& wallet, const Cost& cost) {
    std::vector<Cost::Data> missing;
    for (auto& d : cost.Entries()) {
        if (!d.Currency) continue;
        int lack = d.Cost - wallet.GetAmount(*d.Currency);
        if (lack > 0) missing.push_back({d.Currency, lack});
    }
    return Cost(std::move(missing));
}

std::string CurrencyStringExtensions::ToStringLiteral(const Cost& cost) {
    std::string out;
    for (auto& d : cost.Entries()) {
        if (!out.empty()) out += " ";
        out += std::to_string(d.Cost) + " " + (d.Currency ? d.Currency->_id : std::string());
    }
    return out;
}

void CostLabel::Set(const Cost& cost) {
    if (!_text) return;
    if (cost.IsFree()) {
        _text->SetText("Free");
        return;
    }
    std::string out;
    for (auto& d : cost.Entries()) {
        if (!out.empty()) out += " ";
        out += "<sprite name=\"" + (d.Currency ? d.Currency->_icon : std::string()) + "\"> " +
               std::to_string(d.Cost);
    }
    _text->SetText(out);
}

}  // namespace Voredude::ViewKitStandIns
