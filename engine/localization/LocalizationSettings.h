#pragma once
// The localization package: string tables per locale, the available locales, the selected
// locale with a change notification, and lookups with named arguments.
//
// Data: a folder (by default "<data>/localization") holding "Locales.json" and one CSV file per
// table, named "<Table>.csv", whose header is a key column followed by one column per locale
// code (the format the CSV reader reads). Locales.json:
//   {"FallbackLocale": "en", "StartupLocale": "en",
//    "Locales": [{"Code": "en", "Name": "English"}], "TableGuids": {"<guid>": "<Table>"}}
// At initialisation the selected locale is the device language when available, otherwise
// StartupLocale, otherwise the first locale.
//
// A missing entry falls back (when allowed) to the fallback locale and then to the key
// itself, with one warning per missing entry. Main thread only.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "engine/localization/LocalizedString.h"
#include "engine/localization/SmartFormat.h"
#include "engine/localization/StringTable.h"

namespace engine::localization {

struct Locale {
    std::string code;
    std::string name;
};

class LocalizationSettings {
public:
    LocalizationSettings() = default;
    LocalizationSettings(const LocalizationSettings&) = delete;
    LocalizationSettings& operator=(const LocalizationSettings&) = delete;

    // The process-wide package; initialised from the data folder on first InitializationOperation.
    static LocalizationSettings& Instance();

    // Reads Locales.json and every CSV table of the folder. A bad table file is logged and
    // skipped; a missing or bad Locales.json leaves one locale, "en". Replaces earlier data.
    void LoadFromFolder(const std::filesystem::path& folder);
    // Builds data by hand (tests). AddTableCsv reads one table from CSV text.
    void AddLocale(Locale locale);
    void AddTableCsv(const std::string& tableName, const std::string& csv);
    void AddTable(StringTable table);
    void RegisterTableGuid(const std::string& guid, const std::string& tableName) {
        guids_[guid] = tableName;
    }
    void SetFallbackLocale(std::string code) { fallbackLocale_ = std::move(code); }
    const std::string& FallbackLocale() const { return fallbackLocale_; }

    // Loads the default folder the first time when nothing was loaded, selects the start-up
    // locale, and completes. Awaitable so callers read as with an asynchronous package.
    Task<> InitializationOperation();
    bool IsInitialized() const { return initialized_; }

    const std::vector<Locale>& AvailableLocales() const { return locales_; }
    const Locale* GetLocale(const std::string& code) const;
    const Locale* SelectedLocale() const;
    // The locale a start without a chosen one takes: the device language when available, otherwise
    // StartupLocale, otherwise the first locale (null without locales).
    const Locale* StartupLocale() const;
    // Selects a locale (null: none); raises SelectedLocaleChanged when the selection changed.
    void SetSelectedLocale(const Locale* locale);
    Signal<const Locale&> SelectedLocaleChanged;

    // The table name a reference names, or nothing (Guid unknown, or an invalid reference).
    std::optional<std::string> ResolveTableName(const TableReference& reference) const;
    // The table in a locale (default: the selected one), or null.
    const StringTable* GetTable(const std::string& tableName, const Locale* locale = nullptr) const;
    // The stored text of an entry, following the fallback rule; null when there is none.
    const std::string* GetEntry(const std::string& tableName, const std::string& key,
                                const Locale* locale = nullptr,
                                FallbackBehavior fallback = FallbackBehavior::UseProjectSettings) const;
    // The formatted text; the key itself (with one warning) when the entry is missing.
    // Throws FormatError when the text names an argument that is not given.
    std::string GetLocalizedString(const std::string& tableName, const std::string& key,
                                   const Arguments* arguments = nullptr, const Locale* locale = nullptr,
                                   FallbackBehavior fallback = FallbackBehavior::UseProjectSettings) const;
    Task<std::string> GetLocalizedStringAsync(
        std::string tableName, std::string key, const Arguments* arguments = nullptr,
        FallbackBehavior fallback = FallbackBehavior::UseProjectSettings);

    // The folder the process-wide package reads.
    static std::filesystem::path DefaultFolder();

private:
    void SelectStartupLocale();
    std::vector<Locale> locales_;
    std::map<std::pair<std::string, std::string>, StringTable> tables_;  // (table, locale) -> table
    std::map<std::string, std::string> guids_;
    std::string fallbackLocale_ = "en";
    std::string startupLocale_;
    std::string selected_;
    bool loaded_ = false;
    bool initialized_ = false;
    mutable std::set<std::string> reportedMissing_;
};

// The device's language as a lower-case code ("en"), from the environment's locale; "en" when
// unknown. SetDeviceLanguage overrides it (empty restores the environment's).
std::string DeviceLanguage();
void SetDeviceLanguage(std::string code);

}  // namespace engine::localization
