#pragma once
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/TaskFwd.h"

namespace ZizivodiVuruv::Database {

class IDatabase;

enum class DataMigrationOptions { Ignore = 0, OnlyRegisterVersion = 1, Update = 2 };

// One per database file: its path, its migration, and its one database.
class IDatabaseProvider {
public:
    virtual ~IDatabaseProvider() = default;
    // The migration and its data fixes pass true; everyone else must wait for Initialized.
    virtual IDatabase& GetDatabase(bool isMigration) = 0;
    [[deprecated(
        "tablesSchema is no longer needed to initialize db tables since tables now are created on "
        "demand")]] virtual IDatabase&
    GetDatabase(const std::vector<std::type_index>& tablesSchema, bool isMigration) = 0;
    virtual std::string DatabasePath() const = 0;
    // Completes (with true) when the provider may hand out its database.
    virtual engine::Task<bool> Initialized() = 0;
};

}  // namespace ZizivodiVuruv::Database
