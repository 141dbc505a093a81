#pragma once
// ILocalization over the maker library: builds the library object from the provider's texts
// and map and the language store, and forwards language changes.
#include "engine/core/Signal.h"
#include "ui/framework/localization/roduvo/ILocalization.h"
#include "ui/framework/localization/roduvo/Localization.h"

namespace ZizivodiVuruv::RoduvoLocalization {

class RoduvoLocalizationWrapper : public ILocalization {
public:
    // database: the language database "LocalizationDB.db" (Localization::DatabasePath()).
    RoduvoLocalizationWrapper(ITextAssetProvider& provider, UI::ILanguageStore& database);

    void AddLocalizationStrings(const std::vector<TextAsset>& newLocalizationFiles) override;
    std::string Get(const std::string& key) override;
    UI::Localization& Library() const { return *localization_; }

    engine::Signal<> OnLanguageChange;

private:
    UI::Localization* localization_;
    engine::ScopedConnection connection_;
};

}  // namespace ZizivodiVuruv::RoduvoLocalization
