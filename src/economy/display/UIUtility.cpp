/*
 * Builds the inline sprite tag of the text renderer and reads two confirmation texts from one
 * localization table. The localization service is looked up again on each call, so nothing is
 * cached and a text asked for too early comes right later.
 */
#include "economy/display/UIUtility.h"

#include "core/GameServices.h"
#include "engine/core/Format.h"
#include "ui/framework/localization/ILocalizationService.h"

namespace Voredude::Currencies::UI {

namespace {

std::string Localized(const char* key) {
    auto* localization = ServiceLocator::GameServices::GetService<Localization::ILocalizationService>();
    if (!localization) return "Not found";
    return localization->GetLocalizedString(UIUtility::CertainScreenTableKey, key);
}

}  // namespace

std::string UIUtility::FormatSprite(const std::string& spriteName) {
    return engine::Format(SpriteNameFormat, spriteName);
}

std::string UIUtility::GemPurchaseConfirmationMessage() {
    return Localized(GemsPurchaseKey);
}

std::string UIUtility::ConfirmExitMessage() {
    return Localized(ConfirmExitKey);
}

}  // namespace Voredude::Currencies::UI
