/*
 * Gives access to one database file and holds ordinary callers back until its data migration has
 * ended. The constructor starts the migration, which reaches the database through
 * GetDatabase(true); other callers wait on Initialized() first, as GetDatabase(false) throws
 * before then. With Ignore or OnlyRegisterVersion the provider counts as initialised at once.
 */
#pragma once
#include <memory>
#include <string>

#include "persistence/IDatabaseProvider.h"
#include "persistence/SQLDatabase.h"

namespace ZizivodiVuruv::Database {

class DatabaseProvider final : public IDatabaseProvider {
public:
    // SQLite opens no file whose path has this many characters or more.
    static constexpr size_t MaxPathLength = 512;

    // Starts the data migration of the file by the option; needs a running engine.
    DatabaseProvider(std::string databaseName, std::string databasePath,
                     DataMigrationOptions dataMigrationOptions, bool debugMode);
    ~DatabaseProvider() override;
    DatabaseProvider(const DatabaseProvider&) = delete;
    DatabaseProvider& operator=(const DatabaseProvider&) = delete;

    IDatabase& GetDatabase(bool isMigration) override;
    // The table list is not used; this forwards to the overload above.
    IDatabase& GetDatabase(const std::vector<std::type_index>& tablesSchema, bool isMigration) override;
    std::string DatabasePath() const override { return databasePath_; }
    engine::Task<bool> Initialized() override { return initializationCompletionSource_.GetTask(); }
    bool IsInitialized() const { return initializationCompletionSource_.IsCompleted(); }

    const std::string& DatabaseName() const { return databaseName_; }
    DataMigrationOptions MigrationOptions() const { return dataMigrationOptions_; }

private:
    std::string databaseName_;
    std::string databasePath_;
    engine::TaskCompletionSource<bool> initializationCompletionSource_;
    // Empty until the first GetDatabase call opens the file. Later calls return the same object,
    // so references stay valid while the provider lives.
    std::unique_ptr<SQLDatabase> databaseConnectionCache_;
    DataMigrationOptions dataMigrationOptions_;
};

}  // namespace ZizivodiVuruv::Database
