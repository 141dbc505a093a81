/*
 * Builds the log names by passing the type information on to the engine's naming helpers.
 */
#include "core/TypeName.h"

#include "engine/core/TypeName.h"

namespace Voredude {

std::string TypeFullName(const std::type_info& type) {
    return engine::DemangledTypeName(type);
}

std::string TypeName(const std::type_info& type) {
    return engine::ShortTypeName(type);
}

}  // namespace Voredude
