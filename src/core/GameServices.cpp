/*
 * Holds the registry's map in a function-local static, so even a registration during static
 * initialization finds it built.
 */
#include "core/GameServices.h"

namespace ServiceLocator {

std::unordered_map<std::type_index, void*>& GameServices::ServiceMap() {
    static std::unordered_map<std::type_index, void*> serviceMap;
    return serviceMap;
}

}  // namespace ServiceLocator
