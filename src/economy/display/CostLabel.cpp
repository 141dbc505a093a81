/*
 * Builds a cost's text in one pass over its entries, with the free check made once for the whole
 * cost, and puts it on the label if there is one.
 */
#include "economy/display/CostLabel.h"

#include "core/GameServices.h"
#include "economy/currencies/CurrencyType.h"
#include "economy/display/UIUtility.h"
#include "engine/ui/Text.h"
#include "ui/framework/localization/ILocalizationService.h"

namespace Voredude::Currencies::UI {

std::string CostLabel::TextFor(const Cost& cost, const std::string& tableName) {
    const bool free = cost.IsFree();
    std::string text;
    bool first = true;
    for (const auto& entry : cost.CostData()) {
        if (!first) text += "   ";
        first = false;
        // An entry without a currency still gets a sprite tag, made from an empty id.
        text += UIUtility::FormatSprite(entry.Currency ? entry.Currency->Id() : std::string());
        text += free ? std::string(" ") : std::to_string(entry.Cost);
    }
    if (free) {
        auto* localization = ServiceLocator::GameServices::GetService<Localization::ILocalizationService>();
        // Without a localization service the plain English word is shown.
        text += localization ? localization->GetLocalizedString(tableName, "free") : std::string("free");
    }
    return text;
}

void CostLabel::Set(const Cost& cost) {
    if (_text) _text->SetText(TextFor(cost, TableName));
}

}  // namespace Voredude::Currencies::UI
