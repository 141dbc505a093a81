#pragma once
// Class types by name, in place of reflection: data files name classes ("type references") and
// code looks them up, compares run-time classes with them and creates instances.
//
// Registration: TypeRegistry::Global().Register<T, Base>("Name") from an explicit registration
// function, or ENGINE_REGISTER_TYPE(T, Base, "Name") at namespace scope in a .cpp file. Beware:
// the engine and the game are static libraries, and the linker drops an object file nobody
// references, together with its static registrations. A file that registers with the macro must
// therefore also define something the program uses; the plain pattern is one
// `void RegisterXxxTypes(engine::TypeRegistry&)` per subsystem, called at start-up.
#include <any>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class TypeRegistry {
public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // The process-wide registry that type references resolve against.
    static TypeRegistry& Global();

    // Binds `name` to T and, when T can be built from CtorArgs, stores a factory giving a
    // std::unique_ptr<Base>. One type may be registered again under the same name with other
    // bases or constructor arguments. A name already bound to another type, or a type already
    // named otherwise, is refused with an error in the log and false.
    template <class T, class Base = T, class... CtorArgs>
    bool Register(std::string_view name) {
        static_assert(std::is_base_of_v<Base, T> || std::is_same_v<Base, T>, "T must derive from Base");
        std::any factory;
        if constexpr (!std::is_abstract_v<T> && std::is_constructible_v<T, CtorArgs...>) {
            factory = Factory<Base, CtorArgs...>([](CtorArgs... args) -> std::unique_ptr<Base> {
                return std::make_unique<T>(std::forward<CtorArgs>(args)...);
            });
        }
        return Add(name, typeid(T), std::type_index(typeid(Factory<Base, CtorArgs...>)), std::move(factory));
    }

    std::optional<std::type_index> Find(std::string_view name) const;
    // The registered name of a type; empty when it has none.
    std::string NameOf(std::type_index type) const;
    template <class T>
    std::string NameOf() const {
        return NameOf(std::type_index(typeid(T)));
    }

    // A new instance of the class registered under `name`; nullptr when the name is unknown or
    // was not registered with a factory for Base and exactly these constructor argument types,
    // which are named explicitly: Create<PetState, Pet&>("Sleeping", pet).
    template <class Base, class... CtorArgs>
    std::unique_ptr<Base> Create(std::string_view name, std::type_identity_t<CtorArgs>... args) const {
        std::any factory = FindFactory(name, std::type_index(typeid(Factory<Base, CtorArgs...>)));
        if (!factory.has_value()) return nullptr;
        return std::any_cast<const Factory<Base, CtorArgs...>&>(factory)(std::forward<CtorArgs>(args)...);
    }

private:
    template <class Base, class... Args>
    using Factory = std::function<std::unique_ptr<Base>(Args...)>;

    struct Entry {
        std::type_index type;
        std::vector<std::pair<std::type_index, std::any>> factories;  // keyed by Factory type
    };

    bool Add(std::string_view name, const std::type_info& type, std::type_index factoryType,
             std::any factory);
    std::any FindFactory(std::string_view name, std::type_index factoryType) const;

    mutable std::mutex mutex_;
    std::unordered_map<std::string, Entry> byName_;
    std::unordered_map<std::type_index, std::string> byType_;
};

// A stored reference to a class by its registered name, as designer data holds it.
class TypeRef {
public:
    TypeRef() = default;
    explicit TypeRef(std::string name) : name_(std::move(name)) {}
    template <class T>
    static TypeRef Of(const TypeRegistry& registry = TypeRegistry::Global()) {
        return TypeRef(registry.template NameOf<T>());
    }

    const std::string& Name() const { return name_; }
    bool Empty() const { return name_.empty(); }
    // The class named, if the name is registered.
    std::optional<std::type_index> Resolve(const TypeRegistry& registry = TypeRegistry::Global()) const;
    // Whether `type` is exactly the referenced class (a subclass does not match).
    bool Is(const std::type_info& type, const TypeRegistry& registry = TypeRegistry::Global()) const;
    // Whether the run-time class of `object` is exactly the referenced class.
    template <class U>
    bool IsClassOf(const U& object, const TypeRegistry& registry = TypeRegistry::Global()) const {
        return Is(typeid(object), registry);
    }

    friend bool operator==(const TypeRef&, const TypeRef&) = default;

private:
    std::string name_;
};

// "Exact class": the run-time class of obj is T itself, not a subclass.
template <class T, class U>
bool IsExactly(const U& obj) {
    return typeid(obj) == typeid(T);
}

// "Is a": obj is a T or derives from it; false for nullptr.
template <class T, class U>
bool IsA(const U* obj) {
    return dynamic_cast<const T*>(obj) != nullptr;
}

}  // namespace engine

#define ENGINE_TYPE_REGISTRY_CONCAT_(a, b) a##b
#define ENGINE_TYPE_REGISTRY_CONCAT(a, b) ENGINE_TYPE_REGISTRY_CONCAT_(a, b)
// Registers T (default-constructed, created as Base) under Name when the program starts.
#define ENGINE_REGISTER_TYPE(T, Base, Name)                                                       \
    namespace {                                                                                   \
    [[maybe_unused]] const bool ENGINE_TYPE_REGISTRY_CONCAT(engineTypeRegistered_, __COUNTER__) = \
        ::engine::TypeRegistry::Global().Register<T, Base>(Name);                                 \
    }
