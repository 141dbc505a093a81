#pragma once
// The services a breed may get in place of a random placeholder, each with a weight. The
// weights are kept for designers; the random choice draws among the listed services evenly.
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace Voredude::Gameplay {
class ServiceType;
}

namespace Voredude::Gameplay::Pets {

struct ServiceWeight {
    const ServiceType* serviceType = nullptr;
    float weight = 0;
};

class PetServiceWeights {
public:
    PetServiceWeights() = default;
    explicit PetServiceWeights(std::vector<ServiceWeight> chances) : _chances(std::move(chances)) {}
    // [{ "serviceType": service name, "weight": float }] (or { "chances": [...] }); the names are
    // looked up among the services of the bundle "workstations"; an unknown name is logged
    // and left out.
    static PetServiceWeights FromJson(const nlohmann::json& data);

    const std::vector<ServiceWeight>& Weights() const { return _chances; }
    bool HasService(const ServiceType* serviceType) const;
    // The listed weight, or -1 when the service is not listed.
    float GetWeightForService(const ServiceType* serviceType) const;
    // The listed services in list order.
    std::vector<const ServiceType*> GetServices() const;

private:
    std::vector<ServiceWeight> _chances;
};

}  // namespace Voredude::Gameplay::Pets
