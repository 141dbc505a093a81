#pragma once
// Stand-ins for the wallet, cost label and advertisement types that the economy and advertising
// subsystems own and have not built yet. They follow those types' names
// and the operations the character kit, the meters and the cost and reward buttons call, and
// nothing more. The views reach them only through ViewKitContracts.h, which is the one place to
// point at the real types when they land; this folder is then deleted.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "persistence/save/SaveDataModule.h"

namespace engine::ui {
class Text;
}

namespace Voredude::ViewKitStandIns {

// A currency kind. `_valueInGems` is its conversion rate: what one unit is worth in gems.
struct CurrencyType {
    std::string _id;
    std::string _icon;
    bool _isSoftCurrency = true;
    float _valueInGems = 1;
    const std::string& Id() const { return _id; }
    bool IsSoftCurrency() const { return _isSoftCurrency; }
};

class CurrencyProvider {
public:
    static std::map<std::string, const CurrencyType*>& CurrencyTypesMap();
};

class Cost {
public:
    struct Data {
        const CurrencyType* Currency = nullptr;
        int Cost = 0;
    };
    Cost() = default;
    explicit Cost(std::vector<Data> data) : _data(std::move(data)) {}
    explicit Cost(Data data) : _data{data} {}
    const std::vector<Data>& Entries() const { return _data; }
    bool IsFree() const;

private:
    std::vector<Data> _data;
};

class CurrencySaveData : public SaveService::SaveDataModule {
public:
    engine::Signal<const CurrencyType&, int, int> OnCurrencyChanged;
    int GetAmount(const CurrencyType& type) const;
    bool CanAfford(const Cost& cost) const;
    void Add(const Cost& reward, const std::string& transactionSource);
    void Add(const CurrencyType& type, int amount, const std::string& source);
    void Subtract(const Cost& cost, const std::string& source);
    Cost GetCurrenciesAsCost() const;
    // The transaction sources of every change, oldest first.
    const std::vector<std::string>& Transactions() const { return transactions_; }

private:
    void Change(const CurrencyType& type, int delta);
    std::map<const CurrencyType*, int> amounts_;
    std::vector<std::string> transactions_;
};

class CurrencyExtensions {
public:
    // Every entry converted into the currency with that id (rounded up to whole units).
    static Cost ConvertAllToCurrency(const Cost& cost, const std::string& currencyId);
    static Cost GetMissingAmountForPurchase(const CurrencySaveData& wallet, const Cost& cost);
};

class CurrencyStringExtensions {
public:
    static std::string ToStringLiteral(const Cost& cost);
};

// Shows a cost on a label: the sprite tag and amount of each entry, or "Free".
class CostLabel : public engine::Behaviour {
public:
    void Set(const Cost& cost);
    engine::ui::Text* _text = nullptr;
};

class IAdvertisementService {
public:
    virtual ~IAdvertisementService() = default;
    virtual void ShowRewardedAd(const std::string& placementId, std::function<void()> completed,
                                std::function<void()> failed, bool bypassCooldown) = 0;
};

}  // namespace Voredude::ViewKitStandIns
