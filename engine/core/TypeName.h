#pragma once
// Readable class names for log lines ("Voredude::Pet" rather than a mangled symbol).
#include <string>
#include <typeinfo>

namespace engine {

// Fully qualified name, e.g. "Voredude::StatusEffects::SpeedBonus".
std::string DemangledTypeName(const std::type_info& type);
// Name without namespaces, e.g. "SpeedBonus".
std::string ShortTypeName(const std::type_info& type);

template <typename T>
std::string TypeNameOf() {
    return DemangledTypeName(typeid(T));
}

}  // namespace engine
