/*
 * Serves reads from an in-memory copy of the rows that Create fills once; an insert updates that
 * copy first and then queues the database write, so a following ReadAll already sees the new row.
 */
#include "ui/framework/localization/roduvo/DatabaseLanguageStore.h"

#include <algorithm>

namespace ZizivodiVuruv::RoduvoLocalization::UI {

engine::Task<std::unique_ptr<DatabaseLanguageStore>> DatabaseLanguageStore::Create(
    ::ZizivodiVuruv::Database::IDatabase& database) {
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<DatabaseLanguageStore> store(new DatabaseLanguageStore(database));
    store->rows_ = co_await database.GetTable<LocalizationDao>();
    co_return store;
}

void DatabaseLanguageStore::InsertData(const LocalizationDao& row) {
    auto it = std::find_if(rows_.begin(), rows_.end(), [&](const LocalizationDao& r) {
        return r.DatabaseInstance == row.DatabaseInstance;
    });
    if (it != rows_.end()) {
        *it = row;
    } else {
        rows_.push_back(row);
    }
    database_.InsertData(row).Forget();
}

}  // namespace ZizivodiVuruv::RoduvoLocalization::UI
