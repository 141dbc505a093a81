#pragma once
// Surface kinds as class-type references: a kind is the exact class of a surface, held as a
// std::type_index and compared by equality (a subclass is another kind). Designer data names
// kinds by class name; the table in SurfaceKinds.cpp resolves the names.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Voredude::Navigation {

class Surface;

// The surface kinds a character may walk on.
using SurfaceKindList = std::vector<std::type_index>;

struct SurfaceKinds {
    // The kind of that exact class name ("DefaultSurface", "ElevatorSurface"), or none.
    static std::optional<std::type_index> Find(std::string_view name);
    // A new surface of the named kind, or null for an unknown name.
    static std::unique_ptr<Surface> Create(std::string_view name);
    // The registered name of a kind, or empty.
    static std::string NameOf(std::type_index kind);
    // All registered names, in table order (for error messages).
    static std::string KnownNames();
    // The kinds of an ordinary walker: DefaultSurface only.
    static SurfaceKindList DefaultKinds();
};

// Class-type references to the characters that may override a surface's drawing layer
// (implementers of ICanOverridePath). Character views register themselves by name so that
// designer data can name them; see REGISTER_PATH_OVERRIDE_ENTITY.
struct PathOverrideEntities {
    static void Register(std::string name, std::type_index type);
    static std::optional<std::type_index> Find(std::string_view name);
};

}  // namespace Voredude::Navigation

// Registers a character class at namespace scope under its plain class name.
#define REGISTER_PATH_OVERRIDE_ENTITY(Class)                                                            \
    static const bool kRegisteredPathOverride_##Class = [] {                                            \
        ::Voredude::Navigation::PathOverrideEntities::Register(#Class, std::type_index(typeid(Class))); \
        return true;                                                                                    \
    }()
