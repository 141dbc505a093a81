/*
 * Holds the available locales, the string tables and the selected locale, and turns a table name
 * and key into display text. Loading reads Locales.json and then the CSV files, whose language
 * columns become separate tables stored under table name and locale code. A lookup goes from
 * GetLocalizedString through GetEntry to GetTable, trying the requested or selected locale before
 * the fallback one. InitializationOperation loads and selects on first use unless that has been
 * done already.
 */
#include "engine/localization/LocalizationSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/localization/CsvReader.h"

namespace engine::localization {

namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps line ends as stored, so CsvReader sees the same bytes on every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A function-local static is built on first use, so it is ready even if called while other statics
// are being initialised. An empty string means no override.
std::string& DeviceLanguageOverride() {
    static std::string code;
    return code;
}

}  // namespace

LocalizationSettings& LocalizationSettings::Instance() {
    static LocalizationSettings settings;
    return settings;
}

std::filesystem::path LocalizationSettings::DefaultFolder() {
    return Folders::StreamingAssetsPath() / "localization";
}

// Replaces the locales, tables and GUIDs held so far, but keeps selected_. loaded_ is set even if
// reading fails, so InitializationOperation does not try again.
void LocalizationSettings::LoadFromFolder(const std::filesystem::path& folder) {
    locales_.clear();
    tables_.clear();
    guids_.clear();
    reportedMissing_.clear();
    loaded_ = true;
    try {
        auto text = ReadFile(folder / "Locales.json");
        if (!text) throw std::runtime_error("the file is missing");
        auto j = nlohmann::json::parse(*text);
        fallbackLocale_ = j.value("FallbackLocale", std::string("en"));
        startupLocale_ = j.value("StartupLocale", std::string());
        for (const auto& l : j.at("Locales"))
            AddLocale({l.at("Code").get<std::string>(), l.value("Name", std::string())});
        if (j.contains("TableGuids")) {
            for (const auto& [guid, table] : j.at("TableGuids").items())
                guids_[guid] = table.get<std::string>();
        }
    } catch (const std::exception& e) {
        Log::Error("[Localization] Cannot read " + (folder / "Locales.json").string() + ": " + e.what() +
                   ". Only \"en\" is available.");
        // The failure may come halfway through the list, so locales already added are thrown away.
        // The CSV tables below are still loaded.
        locales_.clear();
        AddLocale({"en", "English"});
        fallbackLocale_ = "en";
    }
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With an error code passed in, a folder that cannot be opened gives an empty range instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".csv") files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the load order and any warnings repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        auto text = ReadFile(file);
        if (!text) {
            Log::Error("[Localization] Cannot read the table " + file.string());
            continue;
        }
        AddTableCsv(file.stem().string(), *text);
    }
}

// The first locale with a given code wins; later ones are ignored.
void LocalizationSettings::AddLocale(Locale locale) {
    if (GetLocale(locale.code)) return;
    locales_.push_back(std::move(locale));
}

// A file "menu" with the columns en and de becomes two tables, ("menu", "en") and ("menu", "de").
void LocalizationSettings::AddTableCsv(const std::string& tableName, const std::string& csv) {
    loaded_ = true;
    CsvReader reader(csv, ',', '"', tableName + ".csv");
    TextsByLanguage data = reader.ReadAllCSV();
    for (auto& [code, texts] : data) {
        StringTable table(tableName, code);
        for (auto& [key, text] : texts) table.Add(key, text);
        AddTable(std::move(table));
    }
}

void LocalizationSettings::AddTable(StringTable table) {
    // Marks data as present, so that a later InitializationOperation does not load the default
    // folder, which would clear this table.
    loaded_ = true;
    // The key is built before the move empties the table. An existing table under the same key is
    // replaced whole, not merged.
    auto key = std::make_pair(table.Name(), table.LocaleCode());
    tables_.insert_or_assign(key, std::move(table));
}

Task<> LocalizationSettings::InitializationOperation() {
    if (!initialized_) {
        if (!loaded_) LoadFromFolder(DefaultFolder());
        // A locale chosen before initialisation is kept.
        if (selected_.empty()) SelectStartupLocale();
        initialized_ = true;
    }
    co_return;
}

// Tries the device language, then the configured startup locale, then the first in the list. With
// en and fr available, fr configured and a device set to de, the result is fr. Codes must match
// exactly, so a device language "pt" does not find "pt-BR". Null means there are no locales.
const Locale* LocalizationSettings::StartupLocale() const {
    const Locale* pick = GetLocale(DeviceLanguage());
    if (!pick && !startupLocale_.empty()) pick = GetLocale(startupLocale_);
    if (!pick && !locales_.empty()) pick = &locales_.front();
    return pick;
}

void LocalizationSettings::SelectStartupLocale() {
    // Sets the code directly, so SelectedLocaleChanged is not emitted for the startup choice.
    if (const Locale* pick = StartupLocale()) selected_ = pick->code;
}

// The result points into locales_, so it must not be kept across LoadFromFolder, which clears that
// list.
const Locale* LocalizationSettings::GetLocale(const std::string& code) const {
    for (auto& l : locales_) {
        if (l.code == code) return &l;
    }
    return nullptr;
}

const Locale* LocalizationSettings::SelectedLocale() const {
    return selected_.empty() ? nullptr : GetLocale(selected_);
}

// Stores the code instead of the pointer, so the selection survives a reload. selected_ is updated
// before the signal, so handlers already see the new locale. Clearing with null, or a code not in
// locales_, emits nothing.
void LocalizationSettings::SetSelectedLocale(const Locale* locale) {
    std::string code = locale ? locale->code : std::string();
    if (code == selected_) return;
    selected_ = code;
    if (const Locale* now = SelectedLocale()) SelectedLocaleChanged.Emit(*now);
}

// A name is passed through without checking that such a table exists; a GUID has to be listed in
// guids_.
std::optional<std::string> LocalizationSettings::ResolveTableName(const TableReference& reference) const {
    if (!reference.Validate().empty()) return std::nullopt;
    if (reference.kind == TableReference::Kind::Name) return reference.name;
    auto it = guids_.find(reference.guid);
    if (it == guids_.end()) return std::nullopt;
    return it->second;
}

const StringTable* LocalizationSettings::GetTable(const std::string& tableName, const Locale* locale) const {
    // A null locale means the selected one, and with none selected the fallback code is used.
    if (!locale) locale = SelectedLocale();
    std::string code = locale ? locale->code : fallbackLocale_;
    auto it = tables_.find({tableName, code});
    return it == tables_.end() ? nullptr : &it->second;
}

// A missing table is treated like a missing key, so both lead to the fallback. An entry whose text
// is empty counts as found.
const std::string* LocalizationSettings::GetEntry(const std::string& tableName, const std::string& key,
                                                  const Locale* locale, FallbackBehavior fallback) const {
    if (const StringTable* table = GetTable(tableName, locale)) {
        if (const std::string* text = table->Find(key)) return text;
    }
    if (fallback == FallbackBehavior::DoNotUseFallback) return nullptr;
    const Locale* fallbackLocale = GetLocale(fallbackLocale_);
    if (!fallbackLocale) return nullptr;
    if (const StringTable* table = GetTable(tableName, fallbackLocale)) return table->Find(key);
    return nullptr;
}

std::string LocalizationSettings::GetLocalizedString(const std::string& tableName, const std::string& key,
                                                     const Arguments* arguments, const Locale* locale,
                                                     FallbackBehavior fallback) const {
    const std::string* text = GetEntry(tableName, key, locale, fallback);
    if (!text) {
        const Locale* l = locale ? locale : SelectedLocale();
        std::string code = l ? l->code : std::string("none");
        // insert reports true the first time only, so a text drawn every frame logs one warning
        // per table, key and locale until the next LoadFromFolder.
        if (reportedMissing_.insert(tableName + "\n" + key + "\n" + code).second) {
            Log::Warning("[Localization] No translation found for '" + key + "' in the table '" + tableName +
                         "' (locale '" + code + "'); showing the key");
        }
        return key;
    }
    static const Arguments none;
    return FormatNamed(*text, arguments ? *arguments : none);
}

// The names are taken by value and live in the coroutine; arguments is just a pointer, so its
// target has to stay valid until the task finishes.
Task<std::string> LocalizationSettings::GetLocalizedStringAsync(std::string tableName, std::string key,
                                                                const Arguments* arguments,
                                                                FallbackBehavior fallback) {
    co_await InitializationOperation();
    co_return GetLocalizedString(tableName, key, arguments, nullptr, fallback);
}

// Environment variables are tried in this order, skipping unset and empty ones. "de_DE.UTF-8"
// stops at the underscore and gives "de"; a value that starts with no letter moves on to the next
// variable.
std::string DeviceLanguage() {
    if (!DeviceLanguageOverride().empty()) return DeviceLanguageOverride();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string v(value);
        if (v == "C" || v == "POSIX" || v.rfind("C.", 0) == 0) return "en";
        std::string code;
        for (char c : v) {
            // The cast matters because isalpha is undefined for negative char values.
            if (!std::isalpha(static_cast<unsigned char>(c))) break;
            code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
        if (!code.empty()) return code;
    }
    return "en";
}

// An empty code brings the environment lookup back. A locale already selected is not changed.
void SetDeviceLanguage(std::string code) {
    DeviceLanguageOverride() = std::move(code);
}

}  // namespace engine::localization
