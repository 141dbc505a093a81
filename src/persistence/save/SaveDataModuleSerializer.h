#pragma once
// The contract that maps one module class to the rows of one table.
//
// SaveDataModuleSerializer<> is the untyped base the save serializer keeps in its list;
// SaveDataModuleSerializer<TModule, TDao> implements it for a module class and its record and
// leaves two operations to each module's serializer: Deserialize (the whole module from all
// rows; an empty table gives the module's starting state) and Serialize (append the rows of the
// whole module, touching no database).
//
// The typed operations that read and write the database are defined in
// SaveDataModuleSerializerTasks.h, which the places that make serializers include (the table of
// serializers does); the many files that only use a module need none of the database or task
// machinery.
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/TaskFwd.h"
#include "persistence/save/SaveDataModule.h"

namespace ZizivodiVuruv::Database {
class IDatabase;
class TableWrite;
}  // namespace ZizivodiVuruv::Database

namespace Voredude::SaveService {

template <typename TModule = void, typename TDao = void>
class SaveDataModuleSerializer;

template <>
class SaveDataModuleSerializer<void, void> {
public:
    virtual ~SaveDataModuleSerializer() = default;

    // The module class this serializer handles.
    virtual std::type_index DataType() const = 0;
    // The module read from the database (all rows of its table).
    virtual engine::Task<std::unique_ptr<SaveDataModule>> Fetch(
        ZizivodiVuruv::Database::IDatabase& database) = 0;
    // Queues the write of the module and returns an already completed task; a failure to
    // serialize or to queue fails the returned task instead of reaching the caller.
    virtual engine::Task<> Save(ZizivodiVuruv::Database::IDatabase& database, SaveDataModule& module) = 0;
    // The module's rows as the new content of its table, for a write that replaces several
    // tables in one transaction. Throws std::invalid_argument for a module of another class.
    virtual std::unique_ptr<ZizivodiVuruv::Database::TableWrite> Rows(const SaveDataModule& module) = 0;
};

template <typename TModule, typename TDao>
class SaveDataModuleSerializer : public SaveDataModuleSerializer<> {
public:
    std::type_index DataType() const override { return typeid(TModule); }

    engine::Task<std::unique_ptr<SaveDataModule>> Fetch(
        ZizivodiVuruv::Database::IDatabase& database) override;
    // The table's whole content is replaced in one request and one transaction, so a crash
    // leaves either the previous rows or all of the new ones.
    engine::Task<> Save(ZizivodiVuruv::Database::IDatabase& database, SaveDataModule& module) override;
    std::unique_ptr<ZizivodiVuruv::Database::TableWrite> Rows(const SaveDataModule& module) override;

    virtual std::unique_ptr<TModule> Deserialize(const std::vector<TDao>& daos) = 0;
    virtual void Serialize(const TModule& saveDataModule, std::vector<TDao>& serializedData) = 0;
};

}  // namespace Voredude::SaveService
