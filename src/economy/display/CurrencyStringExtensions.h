#pragma once
// Amounts of currency as text: with the currency's inline sprite ("<sprite name="coins"> 100")
// or with its localized name ("100 Coins", table "Currencies", key = the currency id).
#include <string>

#include "economy/currencies/Cost.h"

namespace Voredude::Currencies::UI {

class CurrencyStringExtensions {
public:
    static constexpr const char* LocalizationTable = "Currencies";
    static constexpr const char* EmptySpace = " ";

    // The sprite, a blank and the amount; with `flip` the amount first.
    static std::string ToStringWithIcon(const CurrencyType* currency, int amount, bool flip = false);
    // Every entry with its sprite, joined by one blank.
    static std::string ToStringWithIcons(const Cost& cost);
    static std::string ToStringLiteral(const CurrencyType* currency, int amount);
    static std::string ToStringLiteral(const Cost& cost);
};

}  // namespace Voredude::Currencies::UI
