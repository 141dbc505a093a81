#pragma once
// Stand-ins for the wallet, cost label and advertisement types that the economy and advertising
// subsystems own and have not built yet. They follow those types' names
// and the operations the character kit, the meters and the cost and reward buttons call, and
// nothing more. The views reach them only through ViewKitContracts.h, which is the one place to
// point at the real types when they land; this folder is then deleted.
#include <cstdint>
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

// A currency kind. `valueInGems` stands in for the conversion rates: what one unit is worth in
// gems.
class CurrencyType {
public:
    explicit CurrencyType(std::string id = "currency_id", std::string icon = {}, bool isSoft = false,
                          float valueInGems = 1)
        : _icon(std::move(icon)), _id(std::move(id)), _isSoft(isSoft), _valueInGems(valueInGems) {}
    const std::string& Icon() const { return _icon; }
    const std::string& Id() const { return _id; }
    bool IsSoft() const { return _isSoft; }
    float ValueInGems() const { return _valueInGems; }

private:
    std::string _icon;
    std::string _id;
    bool _isSoft;
    float _valueInGems;
};

class CurrencyProvider {
public:
    static const std::map<std::string, const CurrencyType*>& CurrencyTypesMap() { return Map(); }
    static const CurrencyType* Find(const std::string& id);
    // Stand-in only: the currencies are registered by whoever makes them.
    static void Register(const CurrencyType* currency) { Map()[currency->Id()] = currency; }
    static void Clear() { Map().clear(); }

private:
    static std::map<std::string, const CurrencyType*>& Map();
};

class Cost {
public:
    struct Data {
        const CurrencyType* Currency = nullptr;
        int32_t Cost = 0;
    };
    Cost() = default;
    explicit Cost(std::vector<Data> entries) : _data(std::move(entries)) {}
    const std::vector<Data>& CostData() const { return _data; }
    bool IsFree() const;

private:
    std::vector<Data> _data;
};

class CurrencySaveData : public SaveService::SaveDataModule {
public:
    engine::Signal<const CurrencyType*, int, int> OnCurrencyChanged;
    int32_t GetAmount(const CurrencyType* currency) const;
    bool CanAfford(const Cost& cost) const;
    void Add(const CurrencyType* currency, int32_t amount, const std::string& transactionSource);
    void Add(const Cost& cost, const std::string& transactionSource);
    void Subtract(const Cost& cost, const std::string& source);
    Cost GetCurrenciesAsCost() const;
    // The transaction sources of every change, oldest first.
    const std::vector<std::string>& Transactions() const { return transactions_; }

private:
    void Change(const CurrencyType* currency, int32_t delta);
    std::map<const CurrencyType*, int> amounts_;
    std::vector<std::string> transactions_;
};

class CurrencyExtensions {
public:
    // One entry: every entry converted into the currency with that id, rounded up; an unknown
    // id logs an error and gives an empty cost.
    static Cost ConvertAllToCurrency(const Cost& cost, const std::string& currencyKey);
    // (cost - balance) without the entries of 0 or less.
    static Cost GetMissingAmountForPurchase(const Cost& balance, const Cost& cost);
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
