/*
 * Resolves class names from designer data to exact class types through two tables. Surface kinds
 * sit in a fixed list with a factory for each; path override entities sit in a map filled by
 * registration. An unknown name gives an empty result, not an exception.
 */
#include "core/navigation/SurfaceKinds.h"

#include <map>
#include <typeinfo>

#include "core/navigation/Surface.h"

namespace Voredude::Navigation {

namespace {

struct KindEntry {
    const char* name;
    std::type_index type;
    std::unique_ptr<Surface> (*create)();
};

// The surface kinds designer data may name.
const std::vector<KindEntry>& Kinds() {
    static const std::vector<KindEntry> kinds = {
        {"DefaultSurface", typeid(DefaultSurface),
         [] { return std::unique_ptr<Surface>(new DefaultSurface()); }},
        {"ElevatorSurface", typeid(ElevatorSurface),
         [] { return std::unique_ptr<Surface>(new ElevatorSurface()); }},
    };
    return kinds;
}

std::map<std::string, std::type_index, std::less<>>& OverrideEntities() {
    // Built on the first call, so registrations run by static initialisers in other source files
    // find a constructed map whatever their order.
    static std::map<std::string, std::type_index, std::less<>> entities;
    return entities;
}

}  // namespace

std::optional<std::type_index> SurfaceKinds::Find(std::string_view name) {
    for (const auto& kind : Kinds()) {
        if (name == kind.name) return kind.type;
    }
    return std::nullopt;
}

std::unique_ptr<Surface> SurfaceKinds::Create(std::string_view name) {
    for (const auto& kind : Kinds()) {
        if (name == kind.name) return kind.create();
    }
    return nullptr;
}

std::string SurfaceKinds::NameOf(std::type_index type) {
    for (const auto& kind : Kinds()) {
        if (kind.type == type) return kind.name;
    }
    return {};
}

std::string SurfaceKinds::KnownNames() {
    std::string names;
    for (const auto& kind : Kinds()) {
        // The separator goes before each name but the first, giving "DefaultSurface,
        // ElevatorSurface".
        if (!names.empty()) names += ", ";
        names += kind.name;
    }
    return names;
}

SurfaceKindList SurfaceKinds::DefaultKinds() {
    return {std::type_index(typeid(DefaultSurface))};
}

void PathOverrideEntities::Register(std::string name, std::type_index type) {
    // A name registered twice keeps the later type.
    OverrideEntities().insert_or_assign(std::move(name), type);
}

std::optional<std::type_index> PathOverrideEntities::Find(std::string_view name) {
    auto& entities = OverrideEntities();
    // The map's std::less<> compares the string_view with the keys directly, without a temporary
    // string.
    auto it = entities.find(name);
    if (it == entities.end()) return std::nullopt;
    return it->second;
}

}  // namespace Voredude::Navigation
