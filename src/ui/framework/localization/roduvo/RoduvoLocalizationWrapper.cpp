/*
 * Puts the library behind the service interface: construction creates the process-wide instance,
 * lookups pass straight to it, and its language signal is re-emitted without the language names.
 */
#include "ui/framework/localization/roduvo/RoduvoLocalizationWrapper.h"

namespace ZizivodiVuruv::RoduvoLocalization {

RoduvoLocalizationWrapper::RoduvoLocalizationWrapper(ITextAssetProvider& provider,
                                                     UI::ILanguageStore& database) {
    // Localization owns the object and the wrapper just points to it. Init must come first, as the
    // connection below needs its signal.
    localization_ =
        UI::Localization::Init(provider.GetLocalizationStrings(), database, provider.GetLanguagesMap());
    connection_ = localization_->OnLocalizationLanguageChange.Connect(
        [this](const std::string&, const std::string&) { OnLanguageChange.Emit(); });
}

void RoduvoLocalizationWrapper::AddLocalizationStrings(const std::vector<TextAsset>& newLocalizationFiles) {
    localization_->AddLocalizationStrings(newLocalizationFiles);
}

std::string RoduvoLocalizationWrapper::Get(const std::string& key) {
    return localization_->Get(key);
}

}  // namespace ZizivodiVuruv::RoduvoLocalization
