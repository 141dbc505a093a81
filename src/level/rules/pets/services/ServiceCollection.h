#pragma once
// An immutable list of service types, as a level record names them for one client.
#include <string>
#include <utility>
#include <vector>

#include "level/pets/ServiceType.h"

namespace Voredude::Gameplay::Services {

class ServiceCollection {
public:
    ServiceCollection() = default;
    explicit ServiceCollection(std::vector<const ServiceType*> services) : _services(std::move(services)) {}

    const std::vector<const ServiceType*>& Services() const { return _services; }
    bool operator==(const ServiceCollection&) const = default;
    // "{ a, b,  }": each name followed by ", ".
    std::string ToString() const {
        std::string text = "{ ";
        for (const ServiceType* service : _services)
            text += (service ? service->Name() : std::string()) + ", ";
        return text + " }";
    }

private:
    std::vector<const ServiceType*> _services;
};

}  // namespace Voredude::Gameplay::Services
