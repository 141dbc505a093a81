/*
 * Creates the module serializers once and routes each save module to the one that handles its
 * exact class. The constructor fills an owning list and a map of raw pointers into that list;
 * loading walks the list in order, while writing looks up the map. A single module is written
 * through its serializer's own Save, whereas a batch first gathers table contents through RowsOf
 * and goes to the database as one request. The writing methods only queue work and do not wait for
 * its outcome.
 */
#include "persistence/save/SaveDataSerializer.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

#include "core/TypeName.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "persistence/save/CoreSaveDataSerializer.h"
#include "persistence/save/PetShopSaveDataSerializer.h"
#include "persistence/save/SaveDataModuleSerializers.h"

namespace Voredude::SaveService {

namespace {

// The serializers of this folder, listed here so they never depend on a registration in a
// file the program might not link.
std::vector<SaveDataModuleSerializers::Entry> OwnSerializers() {
    std::vector<SaveDataModuleSerializers::Entry> own;
    own.push_back({TypeFullName<Serialization::CoreSaveDataSerializer>(),
                   [] { return std::make_unique<Serialization::CoreSaveDataSerializer>(); }});
    own.push_back({TypeFullName<PetShopSaveDataSerializer>(),
                   [] { return std::make_unique<PetShopSaveDataSerializer>(); }});
    return own;
}

std::string Demangled(const std::type_index& type) {
    int status = 0;
    // With a null output buffer the function allocates the result with malloc, so it must go back
    // through std::free; freeing null after a failure is harmless.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string text = (status == 0 && name) ? name : type.name();
    std::free(name);
    return text;
}

}  // namespace

SaveDataSerializer::SaveDataSerializer() {
    FindAllSerializers();
}

void SaveDataSerializer::FindAllSerializers() {
    auto entries = OwnSerializers();
    // Registered entries go behind this folder's own, and that order later becomes the fetch order
    // in DeserializeModulesAsync.
    for (auto& registered : SaveDataModuleSerializers::All()) entries.push_back(std::move(registered));
    for (const auto& entry : entries) {
        std::unique_ptr<SaveDataModuleSerializer<>> serializer;
        try {
            serializer = entry.Create();
            // A null result is turned into an exception so that it takes the same log-and-skip
            // path as a factory that throws.
            if (!serializer) throw std::runtime_error("the factory made no serializer");
        } catch (const std::exception& e) {
            engine::Log::Error(engine::Format(
                "Failed to setup serializer '{0}'. Make sure it has a default parameterless constructor\n{1}",
                entry.ClassName, engine::DescribeException(e)));
            continue;
        }
        const std::type_index type = serializer->DataType();
        // This check stands outside the try block, so a duplicate module class aborts construction
        // instead of being skipped like a failed factory.
        if (serializerModuleMap_.count(type)) {
            throw std::logic_error("An item with the same key has already been added. Key: " +
                                   Demangled(type));
        }
        // The raw pointer is taken before the move below. The heap object keeps its address when
        // the list grows, so the map entry stays valid.
        serializerModuleMap_.emplace(type, serializer.get());
        saveDataSerializers_.push_back(std::move(serializer));
    }
}

engine::Task<> SaveDataSerializer::DeserializeModulesAsync(
    ZizivodiVuruv::Database::IDatabase& database, std::vector<std::unique_ptr<SaveDataModule>>& modules) {
    for (const auto& serializer : saveDataSerializers_) {
        auto fetch = serializer->Fetch(database);
        modules.push_back(co_await fetch);
    }
}

void SaveDataSerializer::SaveModule(ZizivodiVuruv::Database::IDatabase& database, SaveDataModule& module) {
    // typeid on the reference yields the object's dynamic class, so a class derived from a
    // registered one is not found.
    auto it = serializerModuleMap_.find(std::type_index(typeid(module)));
    if (it == serializerModuleMap_.end()) {
        engine::Log::Error("Module '" + TypeNameOf(module) +
                           "' changed, but there are no registered serializers for its type");
        return;
    }
    // Not awaited: a failure shows up as an unobserved task failure in the log.
    it->second->Save(database, module).Forget();
}

std::unique_ptr<ZizivodiVuruv::Database::TableWrite> SaveDataSerializer::RowsOf(
    const SaveDataModule& module) {
    auto it = serializerModuleMap_.find(std::type_index(typeid(module)));
    if (it == serializerModuleMap_.end()) {
        engine::Log::Error("Module '" + TypeNameOf(module) +
                           "' changed, but there are no registered serializers for its type");
        return nullptr;
    }
    return it->second->Rows(module);
}

void SaveDataSerializer::SaveModules(ZizivodiVuruv::Database::IDatabase& database,
                                     const std::vector<const SaveDataModule*>& modules) {
    ZizivodiVuruv::Database::TableWrites writes;
    for (const auto* module : modules) {
        // Null rows are left out, so one module without a serializer does not keep the others from
        // being written.
        if (auto rows = RowsOf(*module)) writes.push_back(std::move(rows));
    }
    if (!writes.empty()) database.ReplaceTables(std::move(writes)).Forget();
}

}  // namespace Voredude::SaveService
