#pragma once
// Every entry of one string table as a constant, with its text as stored (placeholders inside
// a constant are not resolved). Rebuilt when the locale changes. A table that does not exist
// in the locale gives no constants and one error line.
#include <string>

#include "ui/framework/localization/ILocalizationConstantProvider.h"

namespace Voredude::Localization {

class TableConstantProvider : public LocalizationConstantProvider {
public:
    explicit TableConstantProvider(std::string tableReference,
                                   engine::localization::LocalizationSettings& package =
                                       engine::localization::LocalizationSettings::Instance());

    const Constants& GetConstants() const override { return _constants; }
    void HandleLocaleChanged(const engine::localization::Locale& locale) override;

private:
    void Rebuild(const engine::localization::Locale* locale);
    Constants _constants;
    std::string _tableReference;
    engine::localization::LocalizationSettings& package_;
};

}  // namespace Voredude::Localization
