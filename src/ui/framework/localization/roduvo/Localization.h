#pragma once
// The maker's localization library: key-to-text dictionaries per language from JSON text
// assets, a languages map from device languages to language names, and the current language,
// kept in the language database "LocalizationDB.db". One object per process (Instance).
//
// Lookups never write: the language chosen on a first launch is stored once and cached.
// Errors (missing keys, no languages, unreadable texts) are logged, and no lookup ever hands
// back a null text.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "ui/framework/localization/roduvo/LanguagesMap.h"
#include "ui/framework/localization/roduvo/LocalizationDao.h"
#include "ui/framework/localization/roduvo/LocalizationUtils.h"
#include "ui/framework/localization/roduvo/TextAsset.h"

namespace ZizivodiVuruv::RoduvoLocalization::UI {

class Localization {
public:
    static constexpr const char* DatabaseName = "LocalizationDB";
    static constexpr const char* ColorTextFormat = "<color=#{1}>{0}</color>";
    static constexpr const char* FallbackLanguage = "en";
    static std::filesystem::path DatabasePath();

    // Creates the library object and makes it Instance (replacing an earlier one).
    static Localization* Init(const std::vector<TextAsset>& localizationStrings, ILanguageStore& database,
                              LanguagesMap languagesMap);
    static Localization* Instance();
    // Development builds show missing keys as red keys; release builds fall back to English.
    // Default: development when assertions are on.
    static void SetDevelopmentBuild(bool development);
    static bool IsDevelopmentBuild();

    const LocalizationDataMap& LocalizationData() const { return localizationData_; }
    const std::vector<std::string>& Languages() const { return languages_; }
    std::string CurrentLanguage();
    // Ignored unless the data has that language.
    void SetCurrentLanguage(const std::string& language);
    std::string Get(const std::string& key);
    std::string GetAndFormat(const std::string& key, const std::vector<std::string>& args);
    std::string GetKeyOnFallbackLanguage(const std::string& key);
    bool Contains(const std::string& key);
    std::vector<std::string> Keys() const;
    // Each asset in order; an unreadable asset is logged and skipped.
    void AddLocalizationStrings(const std::vector<TextAsset>& assets);

    engine::Signal<const std::string&, const std::string&> OnLocalizationLanguageChange;

private:
    Localization(ILanguageStore& database, LanguagesMap map);
    std::string DefaultLanguage();
    std::string MissingKey(const std::string& key, const std::string& language);
    const std::string* Find(const std::string& language, const std::string& key) const;

    LocalizationDataMap localizationData_;
    std::vector<std::string> languages_;
    std::string currentLanguage_;  // the cached current language
    ILanguageStore& database_;
    LanguagesMap languagesMap_;
    std::set<std::string> reported_;
};

}  // namespace ZizivodiVuruv::RoduvoLocalization::UI

namespace ZizivodiVuruv::RoduvoLocalization {

class LanguagesInfo {
public:
    // The LanguageName of the first active entry for the device language; otherwise the map's
    // default language (with an error line).
    static std::string GetSystemLanguage(const LanguagesMap& map);
};

}  // namespace ZizivodiVuruv::RoduvoLocalization
