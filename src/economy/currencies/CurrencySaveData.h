#pragma once
// The player's wallet: a save module with one entry per currency that ever changed, in order of
// first change, kept in the table CurrencyDao of "SaveData.db". Every change names its
// transaction source, raises OnCurrencyChanged per entry, sends one analytics event per entry
// and then marks the module changed once, which writes the table at once.
//
// Amounts are 64-bit and never wrap: a change that would pass MaxAmount (or -MaxAmount) stops
// there, with a log line. Below zero is allowed in play (callers that spend check CanAfford
// first), but a balance read from a save must lie in [0, MaxAmount]; one outside is clamped with
// a log line, as is a row of a currency seen twice (the first counts). Rows of currencies this
// build does not know are kept as they are and written back, so a newer version's currency
// survives a session with this one.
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
        Data(const Currencies::CurrencyType* currencyType, int64_t amount)
            : _currencyType(currencyType), _amount(amount) {}
        const std::string& CurrencyId() const { return _currencyType->Id(); }
        const Currencies::CurrencyType* CurrencyType() const { return _currencyType; }
        int64_t Amount() const { return _amount; }
        void SetAmount(int64_t amount) { _amount = amount; }

    private:
        const Currencies::CurrencyType* _currencyType;
        int64_t _amount;
    };

    // A saved row whose currency this build does not know: kept, never shown or changed.
    struct UnknownEntry {
        std::string CurrencyId;
        int64_t Amount = 0;
    };

    static constexpr int64_t MaxAmount = 999'999'999'999'999;

    // (currency, previous amount, new amount).
    using CurrencyChangedHandler = engine::Signal<const CurrencyType*, int64_t, int64_t>;

    // Registers its analytics with the analytics hub, when one is registered, until it goes.
    explicit CurrencySaveData(std::vector<Data> entries = {}, std::vector<UnknownEntry> unknown = {});
    ~CurrencySaveData() override;
    CurrencySaveData(const CurrencySaveData&) = delete;
    CurrencySaveData& operator=(const CurrencySaveData&) = delete;

    CurrencyChangedHandler OnCurrencyChanged;

    const std::vector<Data>& CurrencyData() const { return _currencyData; }
    const std::vector<UnknownEntry>& UnknownCurrencies() const { return _unknown; }
    // The amount of the currency's entry, when its id is a known currency; otherwise 0.
    int64_t GetAmount(const CurrencyType* currency) const;
    bool CanAfford(const Cost& cost) const;
    // Entries past the 32-bit range of a cost show as its limit.
    Cost GetCurrenciesAsCost() const;
    std::map<std::string, int64_t> GetCurrenciesAmount() const;

    void Add(const CurrencyType* currency, int64_t amount, const std::string& transactionSource);
    void Add(const Cost& cost, const std::string& transactionSource);
    void Subtract(const Cost& cost, const std::string& transactionSource);

    CurrencyAnalytics& Analytics() { return _currencyAnalytics; }

private:
    void Change(const CurrencyType* currency, int64_t delta, const std::string& transactionSource);
    Data* Find(const CurrencyType* currency);

    CurrencyAnalytics _currencyAnalytics;
    Analytics::IAnalyticsService* _analyticsHub = nullptr;
    std::vector<Data> _currencyData;
    std::vector<UnknownEntry> _unknown;
};

// One row per wallet entry.
struct CurrencyDao {
    std::string Id;
    int64_t Amount = 0;

    CurrencyDao() = default;
    CurrencyDao(std::string id, int64_t amount) : Id(std::move(id)), Amount(amount) {}

    static ZizivodiVuruv::Database::RecordDescriptor<CurrencyDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<CurrencyDao>("CurrencyDao", PrimaryKey("Id", &CurrencyDao::Id),
                                  Column("Amount", &CurrencyDao::Amount));
    }
};

class CurrencySaveDataSerializer final
    : public SaveService::SaveDataModuleSerializer<CurrencySaveData, CurrencyDao> {
public:
    // Rows in order; an id that is no known currency is logged and kept aside as it is, a second
    // row of one currency is logged and left out, a balance outside [0, MaxAmount] is clamped
    // with a log line.
    std::unique_ptr<CurrencySaveData> Deserialize(const std::vector<CurrencyDao>& daos) override;
    void Serialize(const CurrencySaveData& saveDataModule, std::vector<CurrencyDao>& serializedData) override;
};

}  // namespace Voredude::Currencies
