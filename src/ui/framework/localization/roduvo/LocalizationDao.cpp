/*
 * Keeps the current language in a process-wide cache in front of the store: reads go to the store
 * only while the cache is empty, and writes update both.
 */
#include "ui/framework/localization/roduvo/LocalizationDao.h"

#include "engine/core/Task.h"

namespace ZizivodiVuruv::RoduvoLocalization::UI {

void InMemoryLanguageStore::InsertData(const LocalizationDao& row) {
    ++writes;
    for (auto& r : rows) {
        // One row per DatabaseInstance, as with a primary key; writes counts replacements too.
        if (r.DatabaseInstance == row.DatabaseInstance) {
            r = row;
            return;
        }
    }
    rows.push_back(row);
}

std::string& LocalizationDao::Cached() {
    static std::string cached;
    return cached;
}

engine::Task<std::string> LocalizationDao::GetCurrentLanguage(ILanguageStore& database,
                                                              std::string defaultValue) {
    if (!Cached().empty()) co_return Cached();
    auto rows = database.ReadAll();
    // An empty result is not really cached, since the next call finds the cache empty and reads
    // the store again.
    Cached() = rows.empty() ? defaultValue : rows.front().CurrentLanguage;
    co_return Cached();
}

void LocalizationDao::SetCurrentLanguage(ILanguageStore& database, UI::DatabaseInstance instance,
                                         const std::string& language) {
    Cached() = language;
    database.InsertData(LocalizationDao{instance, language});
}

}  // namespace ZizivodiVuruv::RoduvoLocalization::UI
