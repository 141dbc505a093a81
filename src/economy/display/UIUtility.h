#pragma once
// Text helpers of the economy's screens: the inline sprite tag of the text renderer (sprite
// names equal the currency ids and gift keys) and two confirmation messages.
#include <string>

namespace Voredude::Currencies::UI {

class UIUtility {
public:
    static constexpr const char* SpriteNameFormat = "<sprite name=\"{0}\">";
    static constexpr const char* CertainScreenTableKey = "CertainScreenTable";
    static constexpr const char* GemsPurchaseKey = "gems_purchase";
    static constexpr const char* ConfirmExitKey = "confirm_exit";

    static std::string FormatSprite(const std::string& spriteName);
    // "Not found" while no localization service is registered.
    static std::string GemPurchaseConfirmationMessage();
    static std::string ConfirmExitMessage();
};

}  // namespace Voredude::Currencies::UI
