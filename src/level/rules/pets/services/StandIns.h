#pragma once
// Stand-in for the service station as the service choice sees it, until the stations publish
// their own interface: a workstation that performs one pet service.
namespace Voredude::Gameplay {
class ServiceType;
}

namespace Voredude::Gameplay::Pets::StandIns {

class IServiceStation {
public:
    virtual ~IServiceStation() = default;
    virtual const ServiceType* GetServiceType() const = 0;
};

}  // namespace Voredude::Gameplay::Pets::StandIns
