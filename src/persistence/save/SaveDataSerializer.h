#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Task.h"
#include "persistence/IDatabase.h"
#include "persistence/save/SaveDataModule.h"
#include "persistence/save/SaveDataModuleSerializer.h"

namespace Voredude::SaveService {

// One instance of every module serializer, and the map from module class to its serializer.
class SaveDataSerializer {
public:
    // Creates the serializers: this folder's own (core, pet shop), then the registered ones.
    // A second serializer for a module class that already has one throws std::logic_error.
    SaveDataSerializer();

    // Fetches every module, one after another, and appends each to `modules`; a failed fetch
    // fails the task at once (the modules fetched before it stay in the list).
    engine::Task<> DeserializeModulesAsync(ZizivodiVuruv::Database::IDatabase& database,
                                           std::vector<std::unique_ptr<SaveDataModule>>& modules);
    // Queues the write of the module by its exact class; a module without a serializer is
    // logged and not written.
    void SaveModule(ZizivodiVuruv::Database::IDatabase& database, SaveDataModule& module);
    // The module's rows as the new content of its table; none (logged) without a serializer.
    std::unique_ptr<ZizivodiVuruv::Database::TableWrite> RowsOf(const SaveDataModule& module);
    // Queues one request that replaces the tables of all the modules in one transaction.
    void SaveModules(ZizivodiVuruv::Database::IDatabase& database,
                     const std::vector<const SaveDataModule*>& modules);

    const std::vector<std::unique_ptr<SaveDataModuleSerializer<>>>& Serializers() const {
        return saveDataSerializers_;
    }

private:
    void FindAllSerializers();

    std::vector<std::unique_ptr<SaveDataModuleSerializer<>>> saveDataSerializers_;
    std::unordered_map<std::type_index, SaveDataModuleSerializer<>*> serializerModuleMap_;
};

}  // namespace Voredude::SaveService
