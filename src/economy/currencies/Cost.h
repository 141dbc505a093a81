#pragma once
// A list of currency amounts, used both as a price and as a grant. Entries keep the order they
// were given in; one currency may appear more than once, and lookups find its first entry.
#include <cstdint>
#include <vector>

#include "economy/currencies/CurrencyType.h"

namespace Voredude::Currencies {

class Cost {
public:
    struct Data {
        const CurrencyType* Currency = nullptr;
        int32_t Cost = 0;

        bool operator==(const Data& other) const { return Currency == other.Currency && Cost == other.Cost; }
    };

    Cost() = default;
    explicit Cost(std::vector<Data> entries) : _data(std::move(entries)) {}

    const std::vector<Data>& CostData() const { return _data; }
    // The first entry of the currency, or (currency, 0).
    Data GetCost(const CurrencyType* currency) const;
    Data operator[](const CurrencyType* currency) const { return GetCost(currency); }
    bool HasCost(const CurrencyType* currency) const;
    void SetCost(std::vector<Data> entries) { _data = std::move(entries); }
    // No entry above 0 (an empty cost is free).
    bool IsFree() const;
    // Drops every entry of 0 or less.
    void RemoveNegativeEntries();
    // Same entries in the same order.
    bool Equals(const Cost* other) const;
    bool operator==(const Cost& other) const { return Equals(&other); }

    // For each entry of a: a's amount minus b's first amount of that currency; then, for each
    // entry of b whose currency a lacks, minus b's amount.
    friend Cost operator-(const Cost& a, const Cost& b);

private:
    std::vector<Data> _data;
};

}  // namespace Voredude::Currencies
