#pragma once
// Readable class names for log lines. Names come from the compiler's type information,
// demangled; the short form drops the namespaces and enclosing classes, as the game's
// logs show a class by its bare name.
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace Voredude {

// "Voredude::StatusEffects::SpeedBonus" for that class.
std::string TypeFullName(const std::type_info& type);
// "SpeedBonus" for the same class; template arguments are kept as they are.
std::string TypeName(const std::type_info& type);

template <typename T>
std::string TypeFullName() {
    return TypeFullName(typeid(T));
}
template <typename T>
std::string TypeName() {
    return TypeName(typeid(T));
}

// The run-time (most derived) class of a polymorphic object.
template <typename T>
std::string TypeFullNameOf(const T& object) {
    return TypeFullName(typeid(object));
}
template <typename T>
std::string TypeNameOf(const T& object) {
    return TypeName(typeid(object));
}

}  // namespace Voredude
