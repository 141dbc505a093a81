/*
 * Turns currency amounts into display text, the single-amount forms doing the formatting and the
 * Cost forms joining their results. A missing currency is treated as an empty id, so the number is
 * still shown.
 */
#include "economy/display/CurrencyStringExtensions.h"

#include "core/GameServices.h"
#include "economy/currencies/CurrencyType.h"
#include "economy/display/UIUtility.h"
#include "ui/framework/localization/ILocalizationService.h"

namespace Voredude::Currencies::UI {

std::string CurrencyStringExtensions::ToStringWithIcon(const CurrencyType* currency, int amount, bool flip) {
    const std::string sprite = UIUtility::FormatSprite(currency ? currency->Id() : std::string());
    const std::string number = std::to_string(amount);
    return flip ? number + EmptySpace + sprite : sprite + EmptySpace + number;
}

std::string CurrencyStringExtensions::ToStringWithIcons(const Cost& cost) {
    std::string text;
    for (const auto& entry : cost.CostData()) {
        // The blank goes in front of every entry but the first; a non-empty text is a sure sign of
        // an earlier entry because each one adds at least its number.
        if (!text.empty()) text += EmptySpace;
        text += ToStringWithIcon(entry.Currency, entry.Cost);
    }
    return text;
}

std::string CurrencyStringExtensions::ToStringLiteral(const CurrencyType* currency, int amount) {
    std::string name = currency ? currency->Id() : std::string();
    // Without a localization service the currency id itself serves as the name.
    if (auto* localization = ServiceLocator::GameServices::GetService<Localization::ILocalizationService>())
        name = localization->GetLocalizedString(LocalizationTable, name);
    return std::to_string(amount) + EmptySpace + name;
}

std::string CurrencyStringExtensions::ToStringLiteral(const Cost& cost) {
    std::string text;
    for (const auto& entry : cost.CostData()) {
        if (!text.empty()) text += EmptySpace;
        text += ToStringLiteral(entry.Currency, entry.Cost);
    }
    return text;
}

}  // namespace Voredude::Currencies::UI
