#pragma once
// The wallet's analytics: one "kv_virtual_transaction" per changed amount. The wallet registers
// it with the game's analytics hub while the wallet lives, so the event reaches the analytics
// facade; an object nobody registered announces to nobody.
#include <cstdint>
#include <functional>
#include <string>

#include "services/analytics/hub/AnalyticsEvents.h"

namespace Voredude::Currencies {

class CurrencyAnalytics final : public Analytics::AnalyticsEvents {
public:
    // The source of "transaction_id"; by default the hub's unique string (a fresh random text
    // where no hub is registered).
    explicit CurrencyAnalytics(std::function<std::string()> generateUniqueString = {});

    // Nothing for a delta of 0. A missing source is sent as "null".
    void LogVirtualTransaction(const std::string& creditId, int64_t creditCurrent, int64_t creditDelta,
                               const std::string* transactionSource);

private:
    std::function<std::string()> _generateUniqueString;
};

}  // namespace Voredude::Currencies
