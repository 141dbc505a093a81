#pragma once
// Publishes the player's name to every localized text as the constant "PlayerName".
#include <string>

#include "ui/framework/localization/ILocalizationConstantProvider.h"

namespace Voredude::Idle {

class PlayerNameConstantProvider final : public Localization::LocalizationConstantProvider {
public:
    static constexpr const char* PlayerNameKey = "PlayerName";

    const Localization::Constants& GetConstants() const override { return _constants; }
    // A null or empty name leaves the constant out.
    void SetName(const std::string& name) {
        if (name.empty()) return;
        _constants[PlayerNameKey] = name;
    }
    void Clear() { _constants.clear(); }

private:
    Localization::Constants _constants;
};

}  // namespace Voredude::Idle
