/*
 * Holds the texts of all languages and answers lookups in the current one. Init builds the single
 * instance, merges the assets and takes the stored language from the database; if none is stored,
 * the first CurrentLanguage call chooses one from the device language and stores it. Get goes
 * through CurrentLanguage, Find and, on a miss, MissingKey, and GetAndFormat adds placeholder
 * values on top. The instance and the development flag are shared by the whole process.
 */
#include "ui/framework/localization/roduvo/Localization.h"

#include <algorithm>

#include "engine/core/Folders.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/localization/LocalizationSettings.h"
#include "ui/framework/localization/roduvo/LogCentral.h"

namespace ZizivodiVuruv::RoduvoLocalization {

std::string LanguagesInfo::GetSystemLanguage(const LanguagesMap& map) {
    std::string device = engine::localization::DeviceLanguage();
    for (const auto& l : map.Languages) {
        // An inactive entry for the device language is passed over and the search goes on, so a
        // later active entry with the same code can still match.
        if (l.SystemLanguage == device && l.Active) return l.LanguageName;
    }
    LogCentral::LogError("There are no languages available. Using default.");
    return map.DefaultLanguageName;
}

}  // namespace ZizivodiVuruv::RoduvoLocalization

namespace ZizivodiVuruv::RoduvoLocalization::UI {

namespace {
std::unique_ptr<Localization>& InstanceSlot() {
    static std::unique_ptr<Localization> instance;
    return instance;
}
#ifdef NDEBUG
bool g_development = false;
#else
bool g_development = true;
#endif
}  // namespace

std::filesystem::path Localization::DatabasePath() {
    return engine::Folders::PersistentDataPath() / (std::string(DatabaseName) + ".db");
}

void Localization::SetDevelopmentBuild(bool development) {
    g_development = development;
}
bool Localization::IsDevelopmentBuild() {
    return g_development;
}

Localization* Localization::Init(const std::vector<TextAsset>& localizationStrings, ILanguageStore& database,
                                 LanguagesMap languagesMap) {
    // The object keeps a reference to database, so the store must outlive it. Pointers from an
    // earlier Init become invalid here.
    InstanceSlot().reset(new Localization(database, std::move(languagesMap)));
    Localization* self = InstanceSlot().get();
    self->AddLocalizationStrings(localizationStrings);
    // Refresh the cached language from the database.
    LocalizationDao::Cached().clear();
    self->currentLanguage_.clear();
    // With the cache just cleared, this reads the store. An empty store gives "", which leaves the
    // choice to DefaultLanguage on the first CurrentLanguage call.
    auto refresh = LocalizationDao::GetCurrentLanguage(database, "");
    if (refresh.IsCompleted()) {
        self->currentLanguage_ = refresh.Result();
    } else {
        refresh.Forget();
    }
    return self;
}

Localization* Localization::Instance() {
    return InstanceSlot().get();
}

Localization::Localization(ILanguageStore& database, LanguagesMap map)
    : database_(database), languagesMap_(std::move(map)) {
    for (const auto& l : languagesMap_.Languages) {
        if (l.Active) languages_.push_back(l.LanguageName);
    }
    // The default language counts as available even when its entry is inactive or absent: with
    // "pt" active and "en" as default the list becomes pt, en.
    if (std::find(languages_.begin(), languages_.end(), languagesMap_.DefaultLanguageName) ==
        languages_.end()) {
        languages_.push_back(languagesMap_.DefaultLanguageName);
    }
}

std::string Localization::DefaultLanguage() {
    std::string system = LanguagesInfo::GetSystemLanguage(languagesMap_);
    if (std::find(languages_.begin(), languages_.end(), system) != languages_.end()) {
        // Stored once and cached, so later reads do not write again.
        LocalizationDao::SetCurrentLanguage(database_, DatabaseInstance::Main, system);
        currentLanguage_ = system;
        return system;
    }
    LogCentral::LogError("There are no languages available");
    return "";
}

std::string Localization::CurrentLanguage() {
    // Empty means not chosen yet, so this call may write to the database.
    if (currentLanguage_.empty()) return DefaultLanguage();
    return currentLanguage_;
}

void Localization::SetCurrentLanguage(const std::string& language) {
    if (localizationData_.find(language) == localizationData_.end()) return;
    // Read before the change so listeners get the true previous language. If none was chosen yet,
    // this first picks and stores the default.
    std::string old = CurrentLanguage();
    LocalizationDao::SetCurrentLanguage(database_, DatabaseInstance::Main, language);
    currentLanguage_ = language;
    // Emitted last, because listeners look up their texts during the call and must already get the
    // new language.
    OnLocalizationLanguageChange.Emit(old, language);
}

// The result points into localizationData_, so callers copy the text straight away instead of
// keeping the pointer.
const std::string* Localization::Find(const std::string& language, const std::string& key) const {
    auto lang = localizationData_.find(language);
    if (lang == localizationData_.end()) return nullptr;
    auto it = lang->second.find(key);
    return it == lang->second.end() ? nullptr : &it->second;
}

std::string Localization::MissingKey(const std::string& key, const std::string& language) {
    // One line per key and language, so a label redrawn every frame does not flood the log.
    if (!key.empty() && reported_.insert(language + "\n" + key).second) {
        LogCentral::LogError("Key {0} was not found in language {1}", {key, language});
    }
    // Argument 0 is the key and 1 the colour: "title" gives "<color=#FF0000FF>title</color>".
    return engine::Format(ColorTextFormat, key, "FF0000FF");
}

std::string Localization::Get(const std::string& key) {
    std::string language = CurrentLanguage();
    if (const std::string* text = Find(language, key)) return *text;
    // Called in release builds too, because it also logs the miss.
    std::string marked = MissingKey(key, language);
    if (IsDevelopmentBuild()) return marked;
    if (const std::string* english = Find(FallbackLanguage, key)) return *english;
    return "";
}

std::string Localization::GetAndFormat(const std::string& key, const std::vector<std::string>& args) {
    std::string text = Get(key);
    // Without values the text is not parsed at all, so braces in it stay as they are.
    if (text.empty() || args.empty()) return text;
    std::vector<engine::FormatArg> list(args.begin(), args.end());
    try {
        return engine::FormatList(text, list);
    } catch (const std::exception& e) {
        LogCentral::LogError("Cannot format the text of {0}: {1}", {key, e.what()});
        // A text with broken placeholders is shown unformatted instead of failing the label.
        return text;
    }
}

std::string Localization::GetKeyOnFallbackLanguage(const std::string& key) {
    if (const std::string* english = Find(FallbackLanguage, key)) return *english;
    std::string marked = MissingKey(key, FallbackLanguage);
    if (IsDevelopmentBuild()) return marked;
    engine::Log::Error("Roduvo Localization Could Not Find Your Key");
    return "";
}

bool Localization::Contains(const std::string& key) {
    return Find(CurrentLanguage(), key) != nullptr;
}

std::vector<std::string> Localization::Keys() const {
    std::vector<std::string> keys;
    if (localizationData_.empty()) return keys;
    // Lists the keys of the first language in the map only; another language may have more or
    // fewer.
    for (const auto& [key, text] : localizationData_.begin()->second) keys.push_back(key);
    return keys;
}

void Localization::AddLocalizationStrings(const std::vector<TextAsset>& assets) {
    for (const auto& asset : assets) {
        try {
            // Parsed into a separate map first, so an asset that throws leaves the existing data
            // untouched. The merge keeps existing texts: if two assets define the same key for
            // "en", the earlier one wins, while new keys from the later one are added.
            LocalizationDataMap parsed = LocalizationUtils::ParseJson(asset);
            LocalizationUtils::MergeDictionaries(localizationData_, parsed);
        } catch (const std::exception& e) {
            LogCentral::LogError("The text asset {0} cannot be read: {1}", {asset.name, e.what()});
        }
    }
}

}  // namespace ZizivodiVuruv::RoduvoLocalization::UI
