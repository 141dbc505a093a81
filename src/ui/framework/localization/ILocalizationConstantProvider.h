#pragma once
// A source of named constants that every lookup of the localization service receives.
#include <string>
#include <unordered_map>

#include "engine/localization/LocalizationSettings.h"

namespace Voredude::Localization {

using Constants = std::unordered_map<std::string, std::string>;

class ILocalizationConstantProvider {
public:
    virtual ~ILocalizationConstantProvider() = default;
    virtual const Constants& GetConstants() const = 0;
    virtual void HandleLocaleChanged(const engine::localization::Locale& locale) = 0;
};

// Base of the providers; a locale change does nothing unless a provider says otherwise.
class LocalizationConstantProvider : public ILocalizationConstantProvider {
public:
    void HandleLocaleChanged(const engine::localization::Locale&) override {}
};

}  // namespace Voredude::Localization
