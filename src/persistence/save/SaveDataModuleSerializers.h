#pragma once
// The table of module serializers, in place of looking for every serializer class at run time.
//
// The serializers of this folder (core, pet shop) are listed by SaveDataSerializer itself.
// A module of another subsystem joins at namespace scope in a file the program links for other
// reasons (the game is a static library: a file nothing else refers to is left out), usually
// the module's own .cpp:
//
//   REGISTER_SAVE_MODULE_SERIALIZER(WorkstationDataSerializer);
//
// The order of the table fixes the order of SaveData::Modules and of the loads.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/TypeName.h"
#include "persistence/save/SaveDataModuleSerializerTasks.h"

namespace Voredude::SaveService {

class SaveDataModuleSerializers {
public:
    struct Entry {
        std::string ClassName;
        std::function<std::unique_ptr<SaveDataModuleSerializer<>>()> Create;
    };

    // Adds an entry; returns its id (for Remove).
    static int Add(Entry entry);
    template <typename T>
    static int Add() {
        static_assert(std::is_base_of_v<SaveDataModuleSerializer<>, T>, "a save module serializer");
        static_assert(std::is_default_constructible_v<T>, "a serializer has a constructor without arguments");
        return Add(
            Entry{TypeFullName<T>(), [] { return std::unique_ptr<SaveDataModuleSerializer<>>(new T()); }});
    }
    static void Remove(int id);
    // The registered entries in the order they were added.
    static std::vector<Entry> All();
};

}  // namespace Voredude::SaveService

#define PETSHOP_SAVE_CONCAT_INNER(a, b) a##b
#define PETSHOP_SAVE_CONCAT(a, b) PETSHOP_SAVE_CONCAT_INNER(a, b)
#define REGISTER_SAVE_MODULE_SERIALIZER(Class)                                        \
    namespace {                                                                       \
    [[maybe_unused]] const int PETSHOP_SAVE_CONCAT(saveModuleSerializer_, __LINE__) = \
        ::Voredude::SaveService::SaveDataModuleSerializers::Add<Class>();             \
    }                                                                                 \
    static_assert(true, "")
