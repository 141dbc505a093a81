#include "economy/currencies/CurrencyAnalytics.h"

#include "engine/core/Random.h"

namespace Voredude::Currencies {

namespace {
std::string RandomText() {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string text;
    for (int i = 0; i < 20; ++i) text += alphabet[engine::Random::Default().Range(0, 62)];
    return text;
}
}  // namespace

CurrencyAnalytics::CurrencyAnalytics(std::function<std::string()> generateUniqueString)
    : _generateUniqueString(generateUniqueString ? std::move(generateUniqueString) : RandomText) {}

void CurrencyAnalytics::LogVirtualTransaction(const std::string& creditId, int64_t creditCurrent,
                                              int64_t creditDelta, const std::string* transactionSource) {
    if (creditDelta == 0) return;
    std::vector<Parameter> parameters{
        {"transaction_id", _generateUniqueString(), 0, false},
        {"transaction_credit", creditId, 0, false},
        {"credit_current", {}, static_cast<double>(creditCurrent), true},
        {"credit_delta", {}, static_cast<double>(creditDelta), true},
        {"transaction_source", transactionSource ? *transactionSource : std::string("null"), 0, false},
    };
    OnEventInvoked.Emit("kv_virtual_transaction", parameters);
}

}  // namespace Voredude::Currencies
