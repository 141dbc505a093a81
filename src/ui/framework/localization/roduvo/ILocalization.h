#pragma once
// The maker's key-to-text library as its service users see it.
#include <string>
#include <vector>

#include "ui/framework/localization/roduvo/LanguagesMap.h"
#include "ui/framework/localization/roduvo/TextAsset.h"

namespace ZizivodiVuruv::RoduvoLocalization {

class ILocalization {
public:
    virtual ~ILocalization() = default;
    virtual void AddLocalizationStrings(const std::vector<TextAsset>& newLocalizationFiles) = 0;
    // Never a null text: a missing key gives a marked key (development) or the English text or "".
    virtual std::string Get(const std::string& key) = 0;
};

class ITextAssetProvider {
public:
    virtual ~ITextAssetProvider() = default;
    virtual std::vector<TextAsset> GetLocalizationStrings() = 0;
    virtual LanguagesMap GetLanguagesMap() = 0;
};

}  // namespace ZizivodiVuruv::RoduvoLocalization
