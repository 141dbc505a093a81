#include "persistence/DatabaseProvider.h"

#include "engine/core/Folders.h"
#include "persistence/DataMigration.h"
#include "persistence/DatabaseFiles.h"

namespace ZizivodiVuruv::Database {

namespace {

// Completes the provider's initialisation once the migration ended, whether it succeeded or
// not. A failed migration is logged: the game then runs on data that was not migrated.
engine::Task<> CompleteWhenMigrated(engine::Task<> migration, engine::TaskCompletionSource<bool> initialized,
                                    std::string databaseName) {
    co_await migration.Settled();  // a cancelled migration completes it too
    try {
        if (migration.IsFaulted()) migration.Result();
    } catch (const std::exception& e) {
        detail::DatabaseLog(engine::LogLevel::Error,
                            "Data migration of " + databaseName + " failed: " + engine::DescribeException(e));
    }
    initialized.TrySetResult(true);
}

}  // namespace

DatabaseProvider::DatabaseProvider(std::string databaseName, std::string databasePath,
                                   DataMigrationOptions dataMigrationOptions, bool debugMode)
    : databaseName_(std::move(databaseName)),
      databasePath_(std::move(databasePath)),
      dataMigrationOptions_(dataMigrationOptions) {
    SQLDatabase::SetDebugMode(debugMode);
    switch (dataMigrationOptions_) {
        case DataMigrationOptions::Ignore:
            initializationCompletionSource_.TrySetResult(true);
            break;
        case DataMigrationOptions::OnlyRegisterVersion:
            DataMigration::Run(*this, DataMigrationOptions::OnlyRegisterVersion).Forget();
            initializationCompletionSource_.TrySetResult(true);
            break;
        case DataMigrationOptions::Update:
            CompleteWhenMigrated(DataMigration::Run(*this, DataMigrationOptions::Update),
                                 initializationCompletionSource_, databaseName_)
                .Forget();
            break;
    }
}

DatabaseProvider::~DatabaseProvider() = default;

IDatabase& DatabaseProvider::GetDatabase(bool isMigration) {
    if (!isMigration && !IsInitialized()) {
        throw std::logic_error("you must finish data migration before requesting database access");
    }
    if (databaseConnectionCache_) return *databaseConnectionCache_;
    // SQLite cannot open a longer path at all; saying so beats its "unable to open".
    if (databasePath_.size() >= MaxPathLength) {
        throw std::runtime_error("Could not open database " + databasePath_ + ": its path has " +
                                 std::to_string(databasePath_.size()) + " characters, more than the " +
                                 std::to_string(MaxPathLength - 1) + " SQLite accepts");
    }
    // A whole-file write cut short by a kill leaves its temporary copy beside the file; it was
    // never renamed into place, so it is only clutter (and a copy of the save lying around).
    for (const char* suffix : {".rewrite", ".partial"}) {
        std::error_code ignored;
        std::filesystem::remove(databasePath_ + suffix, ignored);
    }
    // A file SQLite cannot use would stop every later start: it is kept aside, with the time in
    // its name, and the game goes on with a fresh file.
    if (auto problem = DatabaseFiles::Problem(databasePath_)) {
        std::filesystem::path aside;
        try {
            aside = DatabaseFiles::MoveAside(databasePath_);
        } catch (const std::exception& e) {
            throw std::runtime_error("Could not load database " + databasePath_ + " (" + *problem +
                                     ") nor move it aside: " + e.what());
        }
        detail::DatabaseLog(engine::LogLevel::Error, "[Database] " + databasePath_ + " could not be used (" +
                                                         *problem + "); it was moved aside as " +
                                                         aside.string() + " and a new file is made");
    }
    try {
        databaseConnectionCache_ = std::make_unique<SQLDatabase>(databaseName_, databasePath_);
    } catch (const std::exception& e) {
        throw std::runtime_error("Could not create or load database " + databasePath_ + ": " + e.what());
    }
    return *databaseConnectionCache_;
}

IDatabase& DatabaseProvider::GetDatabase(const std::vector<std::type_index>&, bool isMigration) {
    return GetDatabase(isMigration);
}

}  // namespace ZizivodiVuruv::Database
