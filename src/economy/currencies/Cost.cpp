/*
 * Implements lookup, comparison and subtraction over a plain list of entries. Lookups scan from
 * the front, and subtraction is built on them, so the order of entries decides which duplicate
 * counts.
 */
#include "economy/currencies/Cost.h"

#include <algorithm>

namespace Voredude::Currencies {

Cost::Data Cost::GetCost(const CurrencyType* currency) const {
    for (const auto& entry : _data) {
        if (entry.Currency == currency) return entry;
    }
    return Data{currency, 0};
}

// True for an entry of 0 as well, which GetCost alone cannot tell from an absent currency.
bool Cost::HasCost(const CurrencyType* currency) const {
    return std::any_of(_data.begin(), _data.end(),
                       [currency](const Data& d) { return d.Currency == currency; });
}

bool Cost::IsFree() const {
    return std::none_of(_data.begin(), _data.end(), [](const Data& d) { return d.Cost > 0; });
}

void Cost::RemoveNegativeEntries() {
    // Walks backwards because erase shifts the later entries down, and those have been checked
    // already.
    for (size_t i = _data.size(); i-- > 0;) {
        if (_data[i].Cost <= 0) _data.erase(_data.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool Cost::Equals(const Cost* other) const {
    if (!other) return false;
    if (other == this) return true;
    return _data == other->_data;
}

Cost operator-(const Cost& a, const Cost& b) {
    std::vector<Cost::Data> result;
    for (const auto& entry : a._data) {
        // With a = 10 and b = 3, 2 of one currency, only the 3 is subtracted, giving 7.
        int32_t subtrahend = b.HasCost(entry.Currency) ? b.GetCost(entry.Currency).Cost : 0;
        result.push_back({entry.Currency, entry.Cost - subtrahend});
    }
    for (const auto& entry : b._data) {
        if (!a.HasCost(entry.Currency)) result.push_back({entry.Currency, -entry.Cost});
    }
    return Cost(std::move(result));
}

}  // namespace Voredude::Currencies
