/*
 * Keeps the wallet's balances and carries them between saved rows and the running game. Add and
 * Subtract pass each amount to Change, which limits the balance, stores it, logs the transaction
 * and emits OnCurrencyChanged; they then call InvokeChanged once for the whole operation. The
 * serializer builds the wallet from rows without going through Change, so loading logs no
 * transactions. Rows of unknown currencies travel beside the balances and are written back on
 * saving.
 */
#include "economy/currencies/CurrencySaveData.h"

#include <algorithm>
#include <limits>
#include <set>

#include "core/GameServices.h"
#include "economy/currencies/CurrencyProvider.h"
#include "engine/core/Log.h"
#include "persistence/save/SaveDataModuleSerializerTasks.h"

namespace Voredude::Currencies {

namespace {

// a + b, stopped at ±MaxAmount instead of wrapping.
int64_t SaturatingSum(int64_t a, int64_t b, bool& stopped) {
    // The 128-bit type holds the sum of any two 64-bit values, so the limit is checked on the true
    // result.
    const __int128 max = CurrencySaveData::MaxAmount;
    const __int128 sum = static_cast<__int128>(a) + b;
    const __int128 kept = sum > max ? max : (sum < -max ? -max : sum);
    // True only when the limit altered the sum; landing exactly on the limit does not count.
    stopped = kept != sum;
    return static_cast<int64_t>(kept);
}

}  // namespace

CurrencySaveData::CurrencySaveData(std::vector<Data> entries, std::vector<UnknownEntry> unknown)
    : _currencyData(std::move(entries)), _unknown(std::move(unknown)) {
    // Every change of the wallet reaches analytics while the wallet lives.
    _analyticsHub = ServiceLocator::GameServices::GetService<Analytics::IAnalyticsService>();
    // Without a hub at construction the wallet works unregistered; a hub that appears later is not
    // picked up.
    if (_analyticsHub) _analyticsHub->RegisterEvent(_currencyAnalytics);
}

// The remembered pointer is only compared until the services return the same hub; calling through
// it earlier could touch a destroyed object.
CurrencySaveData::~CurrencySaveData() {
    // A hub taken out of the services meanwhile is gone, and so is its registration.
    if (_analyticsHub &&
        ServiceLocator::GameServices::GetService<Analytics::IAnalyticsService>() == _analyticsHub)
        _analyticsHub->UnregisterEvent(_currencyAnalytics);
}

// Matches by id rather than by address, so a different currency object with the same id finds the
// same balance. The currency must not be null.
CurrencySaveData::Data* CurrencySaveData::Find(const CurrencyType* currency) {
    for (auto& entry : _currencyData) {
        if (entry.CurrencyId() == currency->Id()) return &entry;
    }
    return nullptr;
}

// Gives 0 for a null currency, for one whose id the provider does not know, and for one without an
// entry, so callers need no checks of their own.
int64_t CurrencySaveData::GetAmount(const CurrencyType* currency) const {
    if (!currency || !CurrencyProvider::CurrencyMap().contains(currency->Id())) return 0;
    for (const auto& entry : _currencyData) {
        if (entry.CurrencyId() == currency->Id()) return entry.Amount();
    }
    return 0;
}

// An empty cost passes, and an entry of 0 passes for a currency the wallet has no entry for, since
// GetAmount gives 0 there.
bool CurrencySaveData::CanAfford(const Cost& cost) const {
    for (const auto& entry : cost.CostData()) {
        if (GetAmount(entry.Currency) < entry.Cost) return false;
    }
    return true;
}

Cost CurrencySaveData::GetCurrenciesAsCost() const {
    std::vector<Cost::Data> entries;
    for (const auto& entry : _currencyData) {
        // Cost holds 32-bit amounts while balances are 64-bit: 3,000,000,000 is given as
        // 2,147,483,647 instead of wrapping. Code that needs the full balance uses GetAmount or
        // GetCurrenciesAmount.
        const int64_t amount = std::clamp<int64_t>(entry.Amount(), std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max());
        entries.push_back({entry.CurrencyType(), static_cast<int32_t>(amount)});
    }
    return Cost(std::move(entries));
}

std::map<std::string, int64_t> CurrencySaveData::GetCurrenciesAmount() const {
    std::map<std::string, int64_t> amounts;
    for (const auto& entry : _currencyData) amounts[entry.CurrencyId()] = entry.Amount();
    return amounts;
}

// Common path of every Add and Subtract, with a signed delta. It leaves InvokeChanged to the
// caller, so a cost of several entries is announced as a whole only once.
void CurrencySaveData::Change(const CurrencyType* currency, int64_t delta,
                              const std::string& transactionSource) {
    if (!currency) {
        engine::Log::Error("[CurrencySaveData] A change without a currency was ignored (" +
                           transactionSource + ")");
        return;
    }
    auto* entry = Find(currency);
    const int64_t previous = entry ? entry->Amount() : 0;
    bool stopped = false;
    const int64_t next = SaturatingSum(previous, delta, stopped);
    if (stopped) {
        engine::Log::Warning("[CurrencySaveData] " + currency->Id() + ": " + std::to_string(previous) +
                             " changed by " + std::to_string(delta) + " would pass the limit of " +
                             std::to_string(MaxAmount) + "; the balance stops at " + std::to_string(next) +
                             " (" + transactionSource + ")");
    }
    if (entry) {
        entry->SetAmount(next);
        // The delta is worked out from the stored amounts, so a change cut short by the limit
        // reports what was really applied. At the limit already, that is 0: nothing is logged, yet
        // OnCurrencyChanged is still emitted.
        _currencyAnalytics.LogVirtualTransaction(entry->CurrencyId(), entry->Amount(),
                                                 entry->Amount() - previous, &transactionSource);
        OnCurrencyChanged.Emit(entry->CurrencyType(), previous, entry->Amount());
        return;
    }
    // First change of this currency: the previous balance counts as 0, so the new balance is also
    // the delta. A delta of 0 still creates the entry.
    _currencyData.emplace_back(currency, next);
    _currencyAnalytics.LogVirtualTransaction(currency->Id(), next, next, &transactionSource);
    OnCurrencyChanged.Emit(currency, 0, next);
}

void CurrencySaveData::Add(const CurrencyType* currency, int64_t amount,
                           const std::string& transactionSource) {
    Change(currency, amount, transactionSource);
    // Runs even when Change ignored a null currency.
    InvokeChanged();
}

void CurrencySaveData::Add(const Cost& cost, const std::string& transactionSource) {
    for (const auto& entry : cost.CostData()) Change(entry.Currency, entry.Cost, transactionSource);
    InvokeChanged();
}

// Does not ask CanAfford; a caller that must not overspend checks it first.
void CurrencySaveData::Subtract(const Cost& cost, const std::string& transactionSource) {
    // The amount is widened before the sign is flipped, because the negated lowest 32-bit value
    // does not fit in 32 bits.
    for (const auto& entry : cost.CostData())
        Change(entry.Currency, -static_cast<int64_t>(entry.Cost), transactionSource);
    InvokeChanged();
}

// Sorts rows into known balances and unknown ones, keeping their order. A bad row is logged and
// handled on its own, so it does not stop the rest from loading.
std::unique_ptr<CurrencySaveData> CurrencySaveDataSerializer::Deserialize(
    const std::vector<CurrencyDao>& daos) {
    std::vector<CurrencySaveData::Data> entries;
    std::vector<CurrencySaveData::UnknownEntry> unknown;
    std::set<std::string> seen;
    for (const auto& row : daos) {
        // Checked before the currency lookup, so repeated rows of unknown ids are dropped as well.
        if (!seen.insert(row.Id).second) {
            engine::Log::Warning("[CurrencySaveData] Currency '" + row.Id +
                                 "' has more than one row in the save; the first is read");
            continue;
        }
        const auto* currency = CurrencyProvider::Find(row.Id);
        if (!currency) {
            engine::Log::Error("Currency type '" + row.Id + "' found in database, but doesn't exist");
            // Kept with its amount as read, without the clamp below, so Serialize can write the
            // same value back.
            unknown.push_back({row.Id, row.Amount});
            continue;
        }
        // A saved -5 is read as 0, and anything above the limit as the limit.
        const int64_t amount = std::clamp<int64_t>(row.Amount, 0, CurrencySaveData::MaxAmount);
        if (amount != row.Amount) {
            engine::Log::Warning("[CurrencySaveData] The saved balance of '" + row.Id + "' (" +
                                 std::to_string(row.Amount) + ") is outside 0 to " +
                                 std::to_string(CurrencySaveData::MaxAmount) + "; it is read as " +
                                 std::to_string(amount));
        }
        entries.emplace_back(currency, amount);
    }
    return std::make_unique<CurrencySaveData>(std::move(entries), std::move(unknown));
}

// Appends to serializedData without clearing it, so the caller decides what it holds beforehand.
// Unknown rows follow the known ones, whatever their place in the loaded save.
void CurrencySaveDataSerializer::Serialize(const CurrencySaveData& saveDataModule,
                                           std::vector<CurrencyDao>& serializedData) {
    for (const auto& entry : saveDataModule.CurrencyData())
        serializedData.emplace_back(entry.CurrencyId(), entry.Amount());
    for (const auto& entry : saveDataModule.UnknownCurrencies())
        serializedData.emplace_back(entry.CurrencyId, entry.Amount);
}

}  // namespace Voredude::Currencies
