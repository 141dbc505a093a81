/*
 * Builds the wallet's transaction event and announces it through EventInvoke, which the hub
 * forwards once this object is registered. Each event gets its own id from the generator chosen at
 * construction.
 */
#include "economy/currencies/CurrencyAnalytics.h"

#include <vector>

#include "core/GameServices.h"
#include "engine/core/Random.h"
#include "services/analytics/hub/IAnalyticsService.h"

namespace Voredude::Currencies {

namespace {

std::string RandomText() {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string text;
    // The alphabet has 62 characters at indexes 0 to 61; index 62 is the string's terminator, so
    // this relies on Range excluding its upper bound.
    for (int i = 0; i < 20; ++i) text += alphabet[engine::Random::Default().Range(0, 62)];
    return text;
}

std::string HubUniqueString() {
    // The hub is looked up on every call, so one registered after construction is still used. An
    // empty answer falls through to the random text.
    if (auto* hub = ServiceLocator::GameServices::GetService<Analytics::IAnalyticsService>()) {
        std::string text = hub->GenerateUniqueString();
        if (!text.empty()) return text;
    }
    return RandomText();
}

}  // namespace

// An empty function would throw when called, so it is replaced here and later calls need no check.
CurrencyAnalytics::CurrencyAnalytics(std::function<std::string()> generateUniqueString)
    : _generateUniqueString(generateUniqueString ? std::move(generateUniqueString) : HubUniqueString) {}

void CurrencyAnalytics::LogVirtualTransaction(const std::string& creditId, int64_t creditCurrent,
                                              int64_t creditDelta, const std::string* transactionSource) {
    // Returns before an id is generated, so unchanged amounts use none up.
    if (creditDelta == 0) return;
    using ZizivodiVuruv::AnalyticsParameter;
    const std::vector<AnalyticsParameter> parameters{
        AnalyticsParameter("transaction_id", _generateUniqueString()),
        AnalyticsParameter("transaction_credit", creditId),
        AnalyticsParameter("credit_current", static_cast<double>(creditCurrent)),
        AnalyticsParameter("credit_delta", static_cast<double>(creditDelta)),
        AnalyticsParameter("transaction_source",
                           transactionSource ? *transactionSource : std::string("null")),
    };
    EventInvoke("kv_virtual_transaction", parameters);
}

}  // namespace Voredude::Currencies
