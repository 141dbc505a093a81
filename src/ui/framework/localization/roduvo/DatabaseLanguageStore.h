#pragma once
// The current-language row in the table "LocalizationDao" of the language database
// "LocalizationDB.db", read once when the store is made and written through on change.
#include <memory>
#include <vector>

#include "engine/core/Task.h"
#include "persistence/IDatabase.h"
#include "ui/framework/localization/roduvo/LocalizationDao.h"

namespace ZizivodiVuruv::RoduvoLocalization::UI {

class DatabaseLanguageStore : public ILanguageStore {
public:
    static engine::Task<std::unique_ptr<DatabaseLanguageStore>> Create(
        ::ZizivodiVuruv::Database::IDatabase& database);

    std::vector<LocalizationDao> ReadAll() override { return rows_; }
    void InsertData(const LocalizationDao& row) override;

private:
    explicit DatabaseLanguageStore(::ZizivodiVuruv::Database::IDatabase& database) : database_(database) {}
    ::ZizivodiVuruv::Database::IDatabase& database_;
    std::vector<LocalizationDao> rows_;
};

}  // namespace ZizivodiVuruv::RoduvoLocalization::UI
