#pragma once
// Every pet service of the bundle "workstations", loaded on first use.
#include <memory>
#include <string>
#include <vector>

#include "level/pets/ServiceType.h"

namespace Voredude::Gameplay::Services {

class ServiceTypeProvider {
public:
    static const std::vector<std::shared_ptr<ServiceType>>& Services();
    // The first service whose name equals the key, or nullptr.
    static const ServiceType* GetService(const std::string& key);
    // Forgets what was loaded (the next use loads the bundle again).
    static void Clear();
};

}  // namespace Voredude::Gameplay::Services
