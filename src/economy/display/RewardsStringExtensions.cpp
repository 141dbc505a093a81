/*
 * Gives a gift's sprite or its localized name, both looked up by the gift's key.
 */
#include "economy/display/RewardsStringExtensions.h"

#include "core/GameServices.h"
#include "economy/display/UIUtility.h"
#include "economy/rewards/Gift.h"
#include "ui/framework/localization/ILocalizationService.h"

namespace Voredude::Idle::Rewards {

std::string RewardsStringExtensions::GetIconString(const Gift& gift) {
    return Currencies::UI::UIUtility::FormatSprite(gift.Key());
}

std::string RewardsStringExtensions::GetLiteralString(const Gift& gift) {
    auto* localization = ServiceLocator::GameServices::GetService<Localization::ILocalizationService>();
    // The key itself is shown when there is no localization service.
    return localization ? localization->GetLocalizedString("Rewards", gift.Key()) : gift.Key();
}

}  // namespace Voredude::Idle::Rewards
