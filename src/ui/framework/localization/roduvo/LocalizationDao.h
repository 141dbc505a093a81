#pragma once
// The current language of the maker library, one row (DatabaseInstance Main) in the table
// "LocalizationDao" of the language database "LocalizationDB.db". The record type keeps a
// process-wide cached copy of the current language.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/TaskFwd.h"
#include "persistence/RecordDescriptor.h"

namespace ZizivodiVuruv::RoduvoLocalization::UI {

enum class DatabaseInstance { None = 0, Main = 1 };

struct LocalizationDao;

// Where the language row lives. The game's store is the language database; the in-memory one
// serves tests and runs without a database.
class ILanguageStore {
public:
    virtual ~ILanguageStore() = default;
    // Every row of "SELECT * FROM LocalizationDao".
    virtual std::vector<LocalizationDao> ReadAll() = 0;
    // Inserts or replaces by primary key; queued, not awaited.
    virtual void InsertData(const LocalizationDao& row) = 0;
};

struct LocalizationDao {
    static constexpr const char* SelectAll = "SELECT * FROM LocalizationDao";
    ::ZizivodiVuruv::RoduvoLocalization::UI::DatabaseInstance DatabaseInstance =
        ::ZizivodiVuruv::RoduvoLocalization::UI::DatabaseInstance::Main;  // primary key
    std::string CurrentLanguage;

    // The cached language when not empty; otherwise the first row's (or defaultValue), cached.
    static engine::Task<std::string> GetCurrentLanguage(ILanguageStore& database, std::string defaultValue);
    // Sets the cached copy and writes the row.
    static void SetCurrentLanguage(ILanguageStore& database,
                                   ::ZizivodiVuruv::RoduvoLocalization::UI::DatabaseInstance instance,
                                   const std::string& language);
    // The process-wide cached copy.
    static std::string& Cached();

    static ::ZizivodiVuruv::Database::RecordDescriptor<LocalizationDao> Describe() {
        using namespace ::ZizivodiVuruv::Database;
        return Table<LocalizationDao>("LocalizationDao",
                                      PrimaryKey("DatabaseInstance", &LocalizationDao::DatabaseInstance),
                                      Column("CurrentLanguage", &LocalizationDao::CurrentLanguage));
    }
};

class InMemoryLanguageStore : public ILanguageStore {
public:
    std::vector<LocalizationDao> ReadAll() override { return rows; }
    void InsertData(const LocalizationDao& row) override;
    std::vector<LocalizationDao> rows;
    int writes = 0;
};

}  // namespace ZizivodiVuruv::RoduvoLocalization::UI
