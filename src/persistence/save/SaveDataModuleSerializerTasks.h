/*
 * Implements the typed steps between a module and its table. Fetch reads all rows and hands them
 * to Deserialize; Save and Rows go the other way through Serialize. Save builds its single table
 * write with Rows, so both produce the same content.
 */
#pragma once
// The typed save module serializer's database operations (declared in
// SaveDataModuleSerializer.h): included where serializers are made.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/TypeName.h"
#include "engine/core/Task.h"
#include "persistence/IDatabase.h"
#include "persistence/save/SaveDataModuleSerializer.h"

namespace Voredude::SaveService {

template <typename TModule, typename TDao>
engine::Task<std::unique_ptr<SaveDataModule>> SaveDataModuleSerializer<TModule, TDao>::Fetch(
    ZizivodiVuruv::Database::IDatabase& database) {
    auto read = database.GetTable<TDao>();
    std::vector<TDao> rows = co_await read;
    // The result is held as a base pointer because the task's result type is the base class.
    std::unique_ptr<SaveDataModule> module = Deserialize(rows);
    co_return module;
}

template <typename TModule, typename TDao>
engine::Task<> SaveDataModuleSerializer<TModule, TDao>::Save(ZizivodiVuruv::Database::IDatabase& database,
                                                             SaveDataModule& module) {
    try {
        ZizivodiVuruv::Database::TableWrites writes;
        writes.push_back(Rows(module));
        // Forget lets go of the write's own task, so the completed task returned here says that
        // the write was requested, not that it has finished.
        database.ReplaceTables(std::move(writes)).Forget();
        return engine::CompletedTask();
    } catch (...) {
        // A module of the wrong class, which makes Rows throw, also arrives here and becomes a
        // failed task.
        return engine::FromException(std::current_exception());
    }
}

template <typename TModule, typename TDao>
std::unique_ptr<ZizivodiVuruv::Database::TableWrite> SaveDataModuleSerializer<TModule, TDao>::Rows(
    const SaveDataModule& module) {
    auto* typed = dynamic_cast<const TModule*>(&module);
    if (!typed) {
        throw std::invalid_argument("module " + TypeNameOf(module) + " given to the serializer of " +
                                    TypeName<TModule>());
    }
    std::vector<TDao> rows;
    Serialize(*typed, rows);
    return std::make_unique<ZizivodiVuruv::Database::TableReplacement<TDao>>(std::move(rows));
}

}  // namespace Voredude::SaveService
