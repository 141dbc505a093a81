/*
 * Answers text lookups by merging the caller's arguments with the providers' constants and handing
 * both to the localization package. The single-table lookups, synchronous or not, end in Lookup,
 * which borrows a dictionary from the pool for the merge. Locale changes come back through the
 * package's signal, whoever caused them, and go to the providers first and the listeners second.
 * Setup has to run before providers are added, because it starts with a new solver.
 */
#include "ui/framework/localization/LocalizationService.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"

namespace Voredude::Localization {

LocalizationService::LocalizationService(engine::localization::LocalizationSettings& package,
                                         SaveDataSource saveData)
    : package_(package), saveDataSource_(std::move(saveData)) {}

engine::Task<> LocalizationService::Setup() {
    _solver = std::make_unique<LocalizationConstantsSolver>();
    // Connected before the locale is selected below, so that selection can already reach the
    // providers. They are told before the listeners because a label redraws in its listener and
    // needs the new locale's constants by then.
    localeConnection_ =
        package_.SelectedLocaleChanged.Connect([this](const engine::localization::Locale& locale) {
            _solver->HandleLocaleChanged(locale);
            onLocaleChanged_.Emit();
        });
    // The package is made ready in every case, so lookups work whether or not a locale was saved.
    co_await package_.InitializationOperation();
    // The package is the process's: a game starts in the locale its own save names, else in the
    // start-up choice, never in the one an earlier game of the same process left selected.
    LocalizationSaveData* module = saveDataSource_ ? saveDataSource_() : nullptr;
    const engine::localization::Locale* saved =
        module && module->LocalizationData() ? package_.GetLocale(module->LocalizationData()->LocaleCode())
                                             : nullptr;
    // Selects through the package and not through ChangeLocale, so restoring a locale does not
    // write the save.
    if (const auto* locale = saved ? saved : package_.StartupLocale()) package_.SetSelectedLocale(locale);
}

// A null locale is passed to the package but not saved, so the module keeps its last code. Without
// a module the selection still happens and just isn't stored.
void LocalizationService::ChangeLocale(const engine::localization::Locale* locale) {
    package_.SetSelectedLocale(locale);
    if (!locale) return;
    if (LocalizationSaveData* module = saveDataSource_ ? saveDataSource_() : nullptr)
        module->UpdateData(locale->code);
}

void LocalizationService::AddConstantProvider(ILocalizationConstantProvider* provider) {
    _solver->Add(provider);
}

void LocalizationService::RemoveConstantProvider(ILocalizationConstantProvider* provider) {
    _solver->Remove(provider);
}

void LocalizationService::GetConstants(Arguments& constants) {
    _solver->SolveConstants(constants);
}

// The pool grows on demand: a lookup that starts while another holds a dictionary gets its own.
std::unique_ptr<Arguments> LocalizationService::TakeDictionary() {
    if (_dictionaryPool.empty()) return std::make_unique<Arguments>();
    auto d = std::move(_dictionaryPool.back());
    _dictionaryPool.pop_back();
    return d;
}

void LocalizationService::ReturnDictionary(std::unique_ptr<Arguments> dictionary) {
    // Emptied here because Lookup relies on a blank dictionary. A leftover name would win over the
    // next lookup's value, as emplace keeps the first.
    dictionary->clear();
    _dictionaryPool.push_back(std::move(dictionary));
}

// The caller's arguments go in before the constants and so win: an argument name = A beats a
// constant name = B. They are copied, which leaves the caller's map unchanged. If merging or
// formatting throws a standard exception, the error is logged and the id becomes the text; the
// dictionary returns to the pool either way.
std::string LocalizationService::Lookup(const std::string& table, const std::string& id,
                                        const Arguments* args) {
    auto dictionary = TakeDictionary();
    std::string result;
    try {
        if (args) {
            for (const auto& [k, v] : *args) dictionary->emplace(k, v);
        }
        _solver->SolveConstants(*dictionary);
        result = package_.GetLocalizedString(table, id, dictionary.get());
    } catch (const std::exception& e) {
        engine::Log::Error(engine::Format("Failed to format localized text: '{0}/{1}'. Exception:\n\n{2}",
                                          table, id, e.what()));
        result = id;
    }
    ReturnDictionary(std::move(dictionary));
    return result;
}

std::string LocalizationService::GetLocalizedString(const std::string& table, const std::string& id,
                                                    const Arguments* args) {
    return Lookup(table, id, args);
}

std::string LocalizationService::GetLocalizedString(const std::string& table, const std::string& id) {
    return Lookup(table, id, nullptr);
}

// Strings and arguments are taken by value because they must outlive the wait. Constants are
// merged after it, so they are those in force when the text is made.
engine::Task<std::string> LocalizationService::GetLocalizedStringAsync(std::string table, std::string id,
                                                                       Arguments args) {
    co_await package_.InitializationOperation();
    co_return Lookup(table, id, &args);
}

engine::Task<std::string> LocalizationService::GetLocalizedStringAsync(std::string table, std::string id) {
    // Named first: g++ 12 destroys a braced temporary made inside co_await twice.
    Arguments none;
    co_return co_await GetLocalizedStringAsync(std::move(table), std::move(id), std::move(none));
}

// The first table that has the entry wins: for tables A and B with the id only in B, the text
// comes from B. A missing table is logged and skipped. If none has the id, the result is a
// sentence naming it, not the bare id.
std::string LocalizationService::GetLocalizedString(const std::vector<std::string>& tables,
                                                    const std::string& id) {
    for (const auto& name : tables) {
        const auto* table = package_.GetTable(name, package_.SelectedLocale());
        if (!table) {
            engine::Log::Error("Could not found \"" + name + "\" table.");
            continue;
        }
        if (table->Find(id)) return GetLocalizedString(name, id);
    }
    return "Could not find translation for entry \"" + id + "\".";
}

}  // namespace Voredude::Localization
