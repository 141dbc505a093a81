#include "economy/currencies/CurrencySaveData.h"

#include "core/GameServices.h"
#include "economy/currencies/CurrencyProvider.h"
#include "engine/core/Log.h"

namespace Voredude::Currencies {

CurrencySaveData::CurrencySaveData(std::vector<Data> entries) : _currencyData(std::move(entries)) {
    // Every change of the wallet reaches analytics while the wallet lives.
    _analyticsHub = ServiceLocator::GameServices::GetService<Analytics::IAnalyticsService>();
    if (_analyticsHub) _analyticsHub->RegisterEvent(_currencyAnalytics);
}

CurrencySaveData::~CurrencySaveData() {
    // A hub taken out of the services meanwhile is gone, and so is its registration.
    if (_analyticsHub &&
        ServiceLocator::GameServices::GetService<Analytics::IAnalyticsService>() == _analyticsHub)
        _analyticsHub->UnregisterEvent(_currencyAnalytics);
}

CurrencySaveData::Data* CurrencySaveData::Find(const CurrencyType* currency) {
    for (auto& entry : _currencyData) {
        if (entry.CurrencyId() == currency->Id()) return &entry;
    }
    return nullptr;
}

int32_t CurrencySaveData::GetAmount(const CurrencyType* currency) const {
    if (!currency || !CurrencyProvider::CurrencyMap().contains(currency->Id())) return 0;
    for (const auto& entry : _currencyData) {
        if (entry.CurrencyId() == currency->Id()) return entry.Amount();
    }
    return 0;
}

bool CurrencySaveData::CanAfford(const Cost& cost) const {
    for (const auto& entry : cost.CostData()) {
        if (GetAmount(entry.Currency) < entry.Cost) return false;
    }
    return true;
}

Cost CurrencySaveData::GetCurrenciesAsCost() const {
    std::vector<Cost::Data> entries;
    for (const auto& entry : _currencyData) entries.push_back({entry.CurrencyType(), entry.Amount()});
    return Cost(std::move(entries));
}

std::map<std::string, int> CurrencySaveData::GetCurrenciesAmount() const {
    std::map<std::string, int> amounts;
    for (const auto& entry : _currencyData) amounts[entry.CurrencyId()] = entry.Amount();
    return amounts;
}

void CurrencySaveData::Change(const CurrencyType* currency, int32_t delta,
                              const std::string& transactionSource) {
    if (!currency) {
        engine::Log::Error("[CurrencySaveData] A change without a currency was ignored (" +
                           transactionSource + ")");
        return;
    }
    if (auto* entry = Find(currency)) {
        int32_t previous = entry->Amount();
        entry->SetAmount(previous + delta);
        _currencyAnalytics.LogVirtualTransaction(entry->CurrencyId(), entry->Amount(),
                                                 entry->Amount() - previous, &transactionSource);
        OnCurrencyChanged.Emit(entry->CurrencyType(), previous, entry->Amount());
        return;
    }
    _currencyData.emplace_back(currency, delta);
    _currencyAnalytics.LogVirtualTransaction(currency->Id(), delta, delta, &transactionSource);
    OnCurrencyChanged.Emit(currency, 0, delta);
}

void CurrencySaveData::Add(const CurrencyType* currency, int32_t amount,
                           const std::string& transactionSource) {
    Change(currency, amount, transactionSource);
    InvokeChanged();
}

void CurrencySaveData::Add(const Cost& cost, const std::string& transactionSource) {
    for (const auto& entry : cost.CostData()) Change(entry.Currency, entry.Cost, transactionSource);
    InvokeChanged();
}

void CurrencySaveData::Subtract(const Cost& cost, const std::string& transactionSource) {
    for (const auto& entry : cost.CostData()) Change(entry.Currency, -entry.Cost, transactionSource);
    InvokeChanged();
}

std::unique_ptr<CurrencySaveData> CurrencySaveDataSerializer::Deserialize(
    const std::vector<CurrencyDao>& daos) {
    std::vector<CurrencySaveData::Data> entries;
    for (const auto& row : daos) {
        const auto* currency = CurrencyProvider::Find(row.Id);
        if (!currency) {
            engine::Log::Error("Currency type '" + row.Id + "' found in database, but doesn't exist");
            continue;
        }
        entries.emplace_back(currency, row.Amount);
    }
    return std::make_unique<CurrencySaveData>(std::move(entries));
}

void CurrencySaveDataSerializer::Serialize(const CurrencySaveData& saveDataModule,
                                           std::vector<CurrencyDao>& serializedData) {
    for (const auto& entry : saveDataModule.CurrencyData())
        serializedData.emplace_back(entry.CurrencyId(), entry.Amount());
}

}  // namespace Voredude::Currencies
