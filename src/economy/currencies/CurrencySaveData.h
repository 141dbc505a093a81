#pragma once
// The player's wallet: a save module with one entry per currency that ever changed, in order of
// first change, kept in the table CurrencyDao of "SaveData.db". Every change names its
// transaction source, raises OnCurrencyChanged per entry, sends one analytics event per entry
// and then marks the module changed once, which writes the table at once. Amounts are not
// clamped: callers that spend check CanAfford first.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/currencies/Cost.h"
#include "economy/currencies/CurrencyAnalytics.h"
#include "engine/core/Signal.h"
#include "persistence/RecordDescriptor.h"
#include "persistence/save/SaveDataModule.h"
#include "persistence/save/SaveDataModuleSerializer.h"
#include "services/analytics/hub/IAnalyticsService.h"

namespace Voredude::Currencies {

class CurrencySaveData final : public SaveService::SaveDataModule {
public:
    class Data {
    public:
        Data(const Currencies::CurrencyType* currencyType, int32_t amount)
            : _currencyType(currencyType), _amount(amount) {}
        const std::string& CurrencyId() const { return _currencyType->Id(); }
        const Currencies::CurrencyType* CurrencyType() const { return _currencyType; }
        int32_t Amount() const { return _amount; }
        void SetAmount(int32_t amount) { _amount = amount; }

    private:
        const Currencies::CurrencyType* _currencyType;
        int32_t _amount;
    };

    // (currency, previous amount, new amount).
    using CurrencyChangedHandler = engine::Signal<const CurrencyType*, int, int>;

    // Registers its analytics with the analytics hub, when one is registered, until it goes.
    explicit CurrencySaveData(std::vector<Data> entries = {});
    ~CurrencySaveData() override;
    CurrencySaveData(const CurrencySaveData&) = delete;
    CurrencySaveData& operator=(const CurrencySaveData&) = delete;

    CurrencyChangedHandler OnCurrencyChanged;

    const std::vector<Data>& CurrencyData() const { return _currencyData; }
    // The amount of the currency's entry, when its id is a known currency; otherwise 0.
    int32_t GetAmount(const CurrencyType* currency) const;
    bool CanAfford(const Cost& cost) const;
    Cost GetCurrenciesAsCost() const;
    std::map<std::string, int> GetCurrenciesAmount() const;

    void Add(const CurrencyType* currency, int32_t amount, const std::string& transactionSource);
    void Add(const Cost& cost, const std::string& transactionSource);
    void Subtract(const Cost& cost, const std::string& transactionSource);

    CurrencyAnalytics& Analytics() { return _currencyAnalytics; }

private:
    void Change(const CurrencyType* currency, int32_t delta, const std::string& transactionSource);
    Data* Find(const CurrencyType* currency);

    CurrencyAnalytics _currencyAnalytics;
    Analytics::IAnalyticsService* _analyticsHub = nullptr;
    std::vector<Data> _currencyData;
};

// One row per wallet entry.
struct CurrencyDao {
    std::string Id;
    int32_t Amount = 0;

    CurrencyDao() = default;
    CurrencyDao(std::string id, int32_t amount) : Id(std::move(id)), Amount(amount) {}

    static ZizivodiVuruv::Database::RecordDescriptor<CurrencyDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<CurrencyDao>("CurrencyDao", PrimaryKey("Id", &CurrencyDao::Id),
                                  Column("Amount", &CurrencyDao::Amount));
    }
};

class CurrencySaveDataSerializer final
    : public SaveService::SaveDataModuleSerializer<CurrencySaveData, CurrencyDao> {
public:
    // Rows in order; an id that is no known currency is logged and skipped.
    std::unique_ptr<CurrencySaveData> Deserialize(const std::vector<CurrencyDao>& daos) override;
    void Serialize(const CurrencySaveData& saveDataModule, std::vector<CurrencyDao>& serializedData) override;
};

}  // namespace Voredude::Currencies
