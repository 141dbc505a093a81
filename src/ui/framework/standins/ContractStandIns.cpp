#include "ui/framework/standins/ContractStandIns.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace Voredude::ViewKitStandIns {

std::map<std::string, const CurrencyType*>& CurrencyProvider::Map() {
    static std::map<std::string, const CurrencyType*> map;
    return map;
}

const CurrencyType* CurrencyProvider::Find(const std::string& id) {
    auto it = Map().find(id);
    return it == Map().end() ? nullptr : it->second;
}

bool Cost::IsFree() const {
    for (auto& d : _data)
        if (d.Cost > 0) return false;
    return true;
}

int32_t CurrencySaveData::GetAmount(const CurrencyType* currency) const {
    auto it = amounts_.find(currency);
    return it == amounts_.end() ? 0 : it->second;
}

bool CurrencySaveData::CanAfford(const Cost& cost) const {
    for (auto& d : cost.CostData())
        if (d.Currency && GetAmount(d.Currency) < d.Cost) return false;
    return true;
}

void CurrencySaveData::Change(const CurrencyType* currency, int32_t delta) {
    int previous = GetAmount(currency);
    amounts_[currency] = previous + delta;
    OnCurrencyChanged.Emit(currency, previous, previous + delta);
}

void CurrencySaveData::Add(const Cost& reward, const std::string& transactionSource) {
    for (auto& d : reward.CostData())
        if (d.Currency) Change(d.Currency, d.Cost);
    transactions_.push_back(transactionSource);
    InvokeChanged();
}

void CurrencySaveData::Add(const CurrencyType* currency, int32_t amount,
                           const std::string& transactionSource) {
    Change(currency, amount);
    transactions_.push_back(transactionSource);
    InvokeChanged();
}

void CurrencySaveData::Subtract(const Cost& cost, const std::string& source) {
    for (auto& d : cost.CostData())
        if (d.Currency) Change(d.Currency, -d.Cost);
    transactions_.push_back(source);
    InvokeChanged();
}

Cost CurrencySaveData::GetCurrenciesAsCost() const {
    std::vector<Cost::Data> data;
    for (auto& [type, amount] : amounts_) data.push_back({type, amount});
    return Cost(std::move(data));
}

Cost CurrencyExtensions::ConvertAllToCurrency(const Cost& cost, const std::string& currencyKey) {
    const CurrencyType* target = CurrencyProvider::Find(currencyKey);
    if (!target) {
        engine::Log::Error("No currency with id '" + currencyKey + "'");
        return Cost();
    }
    double value = 0;
    for (auto& d : cost.CostData())
        if (d.Currency) value += static_cast<double>(d.Cost) * d.Currency->ValueInGems();
    // Rates are decimal fractions stored in floats: round away their last bits before the ceiling.
    int amount = static_cast<int>(std::ceil(value / target->ValueInGems() - 1e-4));
    return Cost({Cost::Data{target, amount}});
}

Cost CurrencyExtensions::GetMissingAmountForPurchase(const Cost& balance, const Cost& cost) {
    std::vector<Cost::Data> missing;
    for (auto& d : cost.CostData()) {
        if (!d.Currency) continue;
        int have = 0;
        for (auto& b : balance.CostData())
            if (b.Currency == d.Currency) {
                have = b.Cost;
                break;
            }
        int lack = d.Cost - have;
        if (lack > 0) missing.push_back({d.Currency, lack});
    }
    return Cost(std::move(missing));
}

std::string CurrencyStringExtensions::ToStringLiteral(const Cost& cost) {
    std::string out;
    for (auto& d : cost.CostData()) {
        if (!out.empty()) out += " ";
        out += std::to_string(d.Cost) + " " + (d.Currency ? d.Currency->Id() : std::string());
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
    for (auto& d : cost.CostData()) {
        if (!out.empty()) out += " ";
        out += "<sprite name=\"" + (d.Currency ? d.Currency->Icon() : std::string()) + "\"> " +
               std::to_string(d.Cost);
    }
    _text->SetText(out);
}

}  // namespace Voredude::ViewKitStandIns
