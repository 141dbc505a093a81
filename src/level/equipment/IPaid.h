#pragma once
// An item priced for the service it delivers (birdseed, biscuits).
namespace Voredude::Gameplay {

class ServiceType;

class IPaid {
public:
    virtual ~IPaid() = default;
    virtual const ServiceType* GetServiceType() const = 0;
    virtual int ServiceCost() const = 0;
    virtual void SetServiceCost(int cost) = 0;
};

}  // namespace Voredude::Gameplay
