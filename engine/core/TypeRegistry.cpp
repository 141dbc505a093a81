/*
 * Keeps a one-to-one match between names and types in two maps, plus the factories stored under
 * each name. Registration goes through Add, which checks both maps before it changes either;
 * lookups read them under the same mutex. A TypeRef holds only a name and asks the registry at
 * each call.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Log.h"

namespace engine {

TypeRegistry& TypeRegistry::Global() {
    // Built on first use, so registrations that run during static initialisation find it ready
    // whatever the order of the source files.
    static TypeRegistry registry;
    return registry;
}

bool TypeRegistry::Add(std::string_view name, const std::type_info& type, std::type_index factoryType,
                       std::any factory) {
    std::lock_guard lock(mutex_);
    std::type_index index(type);
    auto named = byName_.find(std::string(name));
    if (named != byName_.end() && named->second.type != index) {
        Log::Error("[TypeRegistry] The name '" + std::string(name) +
                   "' is already registered for another type");
        return false;
    }
    auto typed = byType_.find(index);
    if (typed != byType_.end() && typed->second != name) {
        Log::Error("[TypeRegistry] Cannot register '" + std::string(name) +
                   "': the type is already registered as '" + typed->second + "'");
        return false;
    }
    // Past both checks, an unknown name means an unknown type too, so the two maps gain their
    // entries together.
    if (named == byName_.end()) {
        named = byName_.emplace(std::string(name), Entry{index, {}}).first;
        byType_.emplace(index, std::string(name));
    }
    if (factory.has_value()) {
        auto& factories = named->second.factories;
        for (auto& [key, value] : factories) {
            if (key == factoryType) {
                // Registering the same Base and constructor arguments again replaces the earlier
                // factory; other signatures stay beside it.
                value = std::move(factory);
                return true;
            }
        }
        factories.emplace_back(factoryType, std::move(factory));
    }
    return true;
}

std::optional<std::type_index> TypeRegistry::Find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return std::nullopt;
    return it->second.type;
}

std::string TypeRegistry::NameOf(std::type_index type) const {
    std::lock_guard lock(mutex_);
    auto it = byType_.find(type);
    return it == byType_.end() ? std::string() : it->second;
}

std::any TypeRegistry::FindFactory(std::string_view name, std::type_index factoryType) const {
    std::lock_guard lock(mutex_);
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return {};
    for (const auto& [key, value] : it->second.factories)
        if (key == factoryType) return value;  // a copy: the entry may change once unlocked
    return {};
}

std::optional<std::type_index> TypeRef::Resolve(const TypeRegistry& registry) const {
    // TypeRef::Of gives an empty name for an unregistered type, and such a reference matches
    // nothing.
    if (name_.empty()) return std::nullopt;
    return registry.Find(name_);
}

bool TypeRef::Is(const std::type_info& type, const TypeRegistry& registry) const {
    auto resolved = Resolve(registry);
    return resolved && *resolved == std::type_index(type);
}

}  // namespace engine
