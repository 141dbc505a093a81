#pragma once
// The wallet's analytics: one "kv_virtual_transaction" per changed amount. The analytics hub
// hears it through OnEventInvoked once it registers the object; until then nobody does.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"

namespace Voredude::Currencies {

class CurrencyAnalytics {
public:
    // One event parameter: a text, or a number sent as a double.
    struct Parameter {
        std::string Key;
        std::string Text;
        double Number = 0;
        bool IsNumber = false;
    };

    // The source of "transaction_id"; by default a fresh random text.
    explicit CurrencyAnalytics(std::function<std::string()> generateUniqueString = {});

    engine::Signal<const std::string&, const std::vector<Parameter>&> OnEventInvoked;

    // Nothing for a delta of 0. A missing source is sent as "null".
    void LogVirtualTransaction(const std::string& creditId, int64_t creditCurrent, int64_t creditDelta,
                               const std::string* transactionSource);

private:
    std::function<std::string()> _generateUniqueString;
};

}  // namespace Voredude::Currencies
